/*
 * Measures contrast ratios of caption colours and check box edges against their backgrounds, in a
 * light and a dark palette, and fails a row whose ratio is too low. Most colours come straight
 * from the style functions, but the group box fill and the check box edge are read from pixels of
 * widgets that are rendered without being shown. Those pixels depend on the application's style,
 * so main sets it before the tests run.
 */
#include "PromptStyle.h"
#include "SettingsStyle.h"
#include "TestPalettes.h"
#include "VellinStyle.h"
#include "WidgetStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// WCAG 2's relative luminance of an opaque colour.
double luminance(const QColor &color)
{
    // Turns a gamma-encoded channel from 0 to 1 into linear light. For example, 0.5 takes the
    // power branch and gives about 0.214.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor &text, const QColor &background)
{
    // The luminance uses only red, green and blue, so translucent text is first blended with its
    // background, with its alpha as the weight.
    const QColor shown = VellinStyle::mix(background, text, text.alphaF());
    // Sorting the two makes the ratio the same for dark on light and light on dark, and never
    // below 1. Black on white gives 1.05 / 0.05 = 21.
    const double lighter = std::max(luminance(shown), luminance(background));
    const double darker = std::min(luminance(shown), luminance(background));
    return (lighter + 0.05) / (darker + 0.05);
}

// The fill the style draws inside a settings group box, where most notes sit.
QColor groupBoxFill(const QPalette &palette)
{
    std::unique_ptr<QGroupBox> box(SettingsStyle::groupBox(u"Group"_s, new QVBoxLayout));
    box->setPalette(palette);
    box->resize(200, 100);
    const QImage image = box->grab().toImage();
    // The layout is empty, so no child widget covers this point in the lower half of the box.
    return image.pixelColor(100, 60);
}

// The edge of an unticked check box square in a settings group box, and the fill beside it.
std::pair<QColor, QColor> checkBoxEdgeAndFill(const QPalette &palette)
{
    auto *content = new QVBoxLayout;
    auto *checkBox = new QCheckBox(u"Required"_s);
    content->addWidget(checkBox);
    std::unique_ptr<QGroupBox> box(SettingsStyle::groupBox(u"Group"_s, content));
    box->setPalette(palette);
    box->resize(200, 100);
    // The box is never shown, so the layout is run by hand. Without this the check box might not
    // yet have its final place when mapTo asks for it.
    content->activate();
    QStyleOptionButton option;
    option.initFrom(checkBox);
    const QRect square = checkBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox);
    // Half-way down the left side keeps the sample away from the square's corners.
    const QPoint edge = checkBox->mapTo(box.get(), QPoint(square.left(), square.center().y()));
    const QImage image = box->grab().toImage();
    // Two pixels further left is outside the square, where the box's own fill should show.
    return {image.pixelColor(edge), image.pixelColor(edge - QPoint(2, 0))};
}

} // namespace

// Small caption text in each window, on the background it is drawn on, must reach
// 4.5:1 in both schemes.
class TestCaptionContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsAreReadable_data();
    void captionsAreReadable();
    // A control's edge needs 3:1 to be found.
    void checkBoxSquaresStandOut_data();
    void checkBoxSquaresStandOut();
};

void TestCaptionContrast::captionsAreReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    for (const auto &[scheme, palette] :
         {std::pair{u"light"_s, TestPalettes::light()}, std::pair{u"dark"_s, TestPalettes::dark()}}) {
        const bool dark = VellinStyle::isDark(palette);
        // The prompt's page is the palette's base and its footer the window colour.
        const QColor page = palette.color(QPalette::Base);
        const QColor footer = palette.color(QPalette::Window);
        const QColor strip = PromptStyle::tabStrip(page, dark);
        const QColor orange = VellinStyle::orange(palette);
        const QColor promptGrey = VellinStyle::secondaryText(palette);
        const auto row = [&scheme](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(scheme + u": "_s + QString::fromLatin1(what)));
        };
        row("prompt date line on the page") << promptGrey << page;
        row("prompt status on the footer") << promptGrey << footer;
        row("prompt tab name on the strip") << promptGrey << strip;
        row("prompt folder warning on the footer") << orange << footer;
        // Taken from a rendered box, so these rows follow what the style really paints.
        const QColor group = groupBoxFill(palette);
        using Tone = SettingsStyle::Tone;
        row("settings note") << SettingsStyle::color(Tone::secondary, palette) << group;
        row("settings orange caption") << SettingsStyle::color(Tone::orange, palette) << group;
        row("settings red caption") << SettingsStyle::color(Tone::red, palette) << group;
        row("settings red message") << SettingsStyle::color(Tone::red, palette)
                                    << palette.color(QPalette::Window);
    }
}

void TestCaptionContrast::captionsAreReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    const double ratio = contrast(text, background);
    // The unrounded ratio is compared, so 4.496 fails although the message prints it as 4.50. The
    // text colour is printed with its alpha.
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(
            u"%1 on %2 is %3:1"_s.arg(text.name(QColor::HexArgb), background.name()).arg(ratio, 0, 'f', 2)));
}

void TestCaptionContrast::checkBoxSquaresStandOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << TestPalettes::light();
    QTest::newRow("dark") << TestPalettes::dark();
}

void TestCaptionContrast::checkBoxSquaresStandOut()
{
    QFETCH(QPalette, palette);
    const auto [edge, fill] = checkBoxEdgeAndFill(palette);
    // Proves that the sample beside the square hit plain fill. Otherwise the ratio would compare
    // the edge with something else.
    QCOMPARE(fill, groupBoxFill(palette));
    const double ratio = contrast(edge, fill);
    QVERIFY2(ratio >= 3,
             qPrintable(u"%1 on %2 is %3:1"_s.arg(edge.name(), fill.name()).arg(ratio, 0, 'f', 2)));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before any widget exists, so the rendered boxes are drawn with it. The application takes
    // ownership of the style.
    QApplication::setStyle(new WidgetStyle(QStyleFactory::create(u"Fusion"_s)));
    TestCaptionContrast test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captioncontrast.moc"
