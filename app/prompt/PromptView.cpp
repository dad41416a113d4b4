#include "PromptView.h"

#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptStyle.h"
#include "PromptTabStrip.h"
#include "VellinStyle.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int lineSpacing = 8;
constexpr int symbolSize = 14;

void paintBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *makeLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The same curve as a CSS "ease-out".
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.0, 0.0}, {0.58, 1.0}, {1.0, 1.0});
    return curve;
}

// The document keeps typed U+00A0 and U+2028; only its own paragraph
// separators become newlines (QTextDocument::toPlainText would alter both).
QString plainText(const QTextEdit *editor)
{
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

PromptView::PromptView(PromptModel *model, const QColor &editorColor, const QColor &footerColor,
                       QWidget *parent)
    : QWidget(parent), model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    strip = new PromptTabStrip(model, editorColor, this);
    column->addWidget(strip);
    column->addWidget(makeEditorArea(editorColor), 1);
    column->addWidget(makeFooter(footerColor));
    connectModel();
    refreshTabs();
    refreshEditor();
    refreshFooter();
    refreshStatus();
}

QWidget *PromptView::makeEditorArea(const QColor &editorColor)
{
    auto *area = new QWidget(this);
    paintBackground(area, editorColor);
    pages = new QStackedLayout(area);

    editorPage = new QWidget(area);
    auto *column = new QVBoxLayout(editorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    editorHolder = new QVBoxLayout;
    editorHolder->setContentsMargins(22, 20, 22, 12);
    column->addLayout(editorHolder, 1);
    dateLabel = makeLabel(QString(), PromptStyle::caption(), editorPage);
    dateLabel->setContentsMargins(15, 6, 15, 6);
    column->addWidget(dateLabel);
    pages->addWidget(editorPage);

    emptyPage = makeEmptyState();
    emptyPage->setParent(area);
    pages->addWidget(emptyPage);
    return area;
}

QWidget *PromptView::makeEmptyState()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(makeLabel(u"No log has a folder yet."_s, PromptStyle::headline(), page), 0,
                      Qt::AlignHCenter);
    emptyHint = makeLabel(u"Open Settings (gear, bottom left) and choose a folder for a log."_s,
                          PromptStyle::caption(), page);
    column->addWidget(emptyHint, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *PromptView::makeFooter(const QColor &footerColor)
{
    auto *footer = new QWidget(this);
    paintBackground(footer, footerColor);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 10, 14, 10);

    gearButton = new QToolButton(footer);
    gearButton->setAutoRaise(true);
    gearButton->setToolTip(u"Settings"_s);
    gearButton->setAccessibleName(u"Settings"_s);
    gearButton->setFocusPolicy(Qt::TabFocus);
    connect(gearButton, &QToolButton::clicked, this, [this] { model->runSettings(); });
    row->addWidget(gearButton);

    row->addWidget(makeStatusRow());
    row->addWidget(makeFolderWarning());
    row->addStretch(1);

    dismissButton = new QPushButton(u"Close"_s, footer);
    dismissButton->setAutoDefault(false);
    connect(dismissButton, &QPushButton::clicked, this, [this] { model->runDismiss(); });
    row->addWidget(dismissButton);

    sendButton = new QPushButton(u"Submit"_s, footer);
    sendButton->setAutoDefault(false);
    sendButton->setToolTip(u"Submit (Ctrl+Return)"_s);
    connect(sendButton, &QPushButton::clicked, this, &PromptView::submitIfAllowed);
    row->addWidget(sendButton);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PromptView::submitIfAllowed);
        submitShortcuts.append(shortcut);
    }
    refreshSymbols();
    return footer;
}

QWidget *PromptView::makeStatusRow()
{
    statusArea = new QWidget(this);
    auto *row = new QHBoxLayout(statusArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    statusSymbol = new QLabel(statusArea);
    statusSymbol->setAccessibleName(u"Warning"_s);
    row->addWidget(statusSymbol);
    statusText = makeLabel(QString(), PromptStyle::caption(), statusArea);
    row->addWidget(statusText);
    statusEffect = new QGraphicsOpacityEffect(statusArea);
    statusArea->setGraphicsEffect(statusEffect);
    statusFade = new QPropertyAnimation(statusEffect, "opacity", this);
    statusFade->setDuration(fadeMilliseconds);
    statusFade->setEasingCurve(easeOut());
    return statusArea;
}

QWidget *PromptView::makeFolderWarning()
{
    folderNotice = new QWidget(this);
    auto *row = new QHBoxLayout(folderNotice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    folderSymbol = new QLabel(folderNotice);
    row->addWidget(folderSymbol);
    folderText =
        makeLabel(u"Folder not found. Choose it in Settings."_s, PromptStyle::caption(), folderNotice);
    row->addWidget(folderText);
    return folderNotice;
}

void PromptView::refreshSymbols()
{
    const QColor orange = VellinStyle::orange(palette());
    const int captionSize = QFontMetrics(PromptStyle::caption()).height();
    const QPixmap triangle =
        VellinStyle::symbolPixmap(VellinStyle::Symbol::warning, captionSize, orange, devicePixelRatioF());
    statusSymbol->setPixmap(triangle);
    folderSymbol->setPixmap(triangle);
    setTextColor(statusText, PromptStyle::secondary(palette()));
    setTextColor(folderText, orange);
    setTextColor(dateLabel, PromptStyle::secondary(palette()));
    setTextColor(emptyHint, PromptStyle::secondary(palette()));
    gearButton->setIcon(
        VellinStyle::symbolIcon(VellinStyle::Symbol::gear, PromptStyle::secondary(palette())));
    gearButton->setIconSize(QSize(symbolSize + 2, symbolSize + 2));
}

void PromptView::connectModel()
{
    connect(model, &PromptModel::tabsChanged, this, [this] {
        refreshTabs();
        refreshEditor();
        refreshFooter();
    });
    connect(model, &PromptModel::selectedIDChanged, this, [this] {
        refreshTabs();
        refreshEditor();
        refreshFooter();
    });
    connect(model, &PromptModel::canDismissChanged, this, &PromptView::refreshFooter);
    connect(model, &PromptModel::statusChanged, this, &PromptView::refreshFooter);
    connect(model, &PromptModel::statusIsWarningChanged, this, &PromptView::refreshStatus);
    connect(model, &PromptModel::statusVisibleChanged, this, &PromptView::animateStatusOpacity);
}

void PromptView::refreshTabs()
{
    strip->refresh();
}

void PromptView::refreshEditor()
{
    const std::optional<PromptTab> tab = model->selectedTab();
    pages->setCurrentWidget(tab ? editorPage : emptyPage);
    const QString key = model->selectionKey();
    if (key != shownKey) {
        shownKey = key;
        replaceEditor();
        if (shownOnce)
            focusEditor();
    }
    if (!tab)
        return;
    if (tab->text != editorSource)
        loadEditorText(tab->text);
    dateLabel->setText(longDayText(tab->day));
    textEditor->setAccessibleName(tab->logName + u" entry"_s);
}

void PromptView::replaceEditor()
{
    delete textEditor;
    if (!model->selectedTab())
        return;
    textEditor = new QTextEdit(editorPage);
    textEditor->setAcceptRichText(false);
    textEditor->setFrameShape(QFrame::NoFrame);
    textEditor->setFont(PromptStyle::editor());
    textEditor->document()->setDocumentMargin(0);
    QPalette palette = textEditor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, PromptStyle::editorText(VellinStyle::isDark(palette)));
    textEditor->setPalette(palette);
    textEditor->viewport()->setAutoFillBackground(false);
    connect(textEditor, &QTextEdit::textChanged, this, &PromptView::writeBackEditorText);
    editorHolder->addWidget(textEditor);
    loadEditorText(model->selectedText());
}

void PromptView::loadEditorText(const QString &text)
{
    // Loading is not an edit: it must neither reach the model nor the undo history.
    loadingEditor = true;
    QTextDocument *document = textEditor->document();
    document->setUndoRedoEnabled(false);
    textEditor->setPlainText(text);
    QTextCursor everything(document);
    everything.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    everything.mergeBlockFormat(spacing);
    document->setUndoRedoEnabled(true);
    textEditor->moveCursor(QTextCursor::End);
    loadingEditor = false;
    editorSource = text;
}

void PromptView::writeBackEditorText()
{
    if (loadingEditor)
        return;
    const QString text = plainText(textEditor);
    if (text == editorSource)
        return;
    editorSource = text;
    model->setSelectedText(text);
}

void PromptView::refreshFooter()
{
    dismissButton->setVisible(model->canDismiss());
    const bool canSubmit = model->canSubmit();
    sendButton->setEnabled(canSubmit);
    for (QShortcut *shortcut : submitShortcuts)
        shortcut->setEnabled(canSubmit);
    refreshStatus();
}

void PromptView::refreshStatus()
{
    const bool hasStatus = !model->status().isEmpty();
    if (hasStatus && statusArea->isHidden()) {
        statusFade->stop();
        statusEffect->setOpacity(model->statusVisible() ? 1.0 : 0.0);
    }
    statusArea->setVisible(hasStatus);
    statusText->setText(model->status());
    statusSymbol->setVisible(model->statusIsWarning());
    const std::optional<PromptTab> tab = model->selectedTab();
    folderNotice->setVisible(!hasStatus && tab && tab->folderMissing);
}

void PromptView::animateStatusOpacity()
{
    statusFade->stop();
    statusFade->setStartValue(statusEffect->opacity());
    statusFade->setEndValue(model->statusVisible() ? 1.0 : 0.0);
    statusFade->start();
}

qreal PromptView::statusOpacity() const
{
    return statusEffect->opacity();
}

void PromptView::submitIfAllowed()
{
    if (model->canSubmit())
        model->runSubmit();
}

void PromptView::focusEditor()
{
    if (textEditor)
        textEditor->clearFocus();
    // One turn later, so that a freshly made editor is in place and shown.
    QTimer::singleShot(0, this, [this] {
        if (textEditor)
            textEditor->setFocus(Qt::OtherFocusReason);
    });
}

void PromptView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce)
        return;
    shownOnce = true;
    focusEditor();
}

void PromptView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Children made in the constructor are only there once it has finished.
    if (event->type() == QEvent::PaletteChange && gearButton)
        refreshSymbols();
}
