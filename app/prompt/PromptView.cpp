/*
 * Builds the prompt's tab strip, editor area and footer and ties them to the model. Typing runs
 * from the editor's textChanged through writeBackEditorText into the model; changes in the model
 * come back as signals that run the refresh functions. refreshEditor makes a new editor when the
 * selection key changes and otherwise reloads the text only if it differs from m_editorSource.
 * That member and m_loadingEditor keep the two directions from feeding each other. The Submit
 * button and its shortcuts share one path, submitIfAllowed.
 */
#include "PromptView.h"

#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptStyle.h"
#include "PromptTabStrip.h"
#include "TrailingElidedLabel.h"
#include "VellinStyle.h"
#include "WarningCaption.h"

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

// Pixels added between lines on top of the font's own line height.
constexpr int lineSpacing = 8;
constexpr int symbolSize = 14;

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
    // A QLabel guesses the format by default and could render text that looks like HTML as markup.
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

// The order of the parts matters: makeFooter ends by colouring labels that makeEditorArea creates,
// so the editor area has to be made first.
PromptView::PromptView(PromptModel *model, Clock clock, const QColor &editorColor, const QColor &footerColor,
                       QWidget *parent)
    : QWidget(parent), m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabStrip = new PromptTabStrip(model, std::move(clock), editorColor, this);
    column->addWidget(m_tabStrip);
    column->addWidget(makeEditorArea(editorColor), 1);
    column->addWidget(makeFooter(footerColor));
    // Connected once the widgets exist, because the refresh functions use them without null
    // checks. The signals report later changes, so the calls below fetch the first state.
    connectModel();
    refreshTabs();
    refreshEditor();
    refreshFooter();
    refreshStatus();
}

QWidget *PromptView::makeEditorArea(const QColor &editorColor)
{
    auto *area = new QWidget(this);
    VellinStyle::fillBackground(area, editorColor);
    m_pages = new QStackedLayout(area);

    m_editorPage = new QWidget(area);
    auto *column = new QVBoxLayout(m_editorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays empty until replaceEditor puts an editor in; its stretch keeps the date line at the
    // bottom of the page.
    m_editorHolder = new QVBoxLayout;
    m_editorHolder->setContentsMargins(22, 20, 22, 12);
    column->addLayout(m_editorHolder, 1);
    m_dateLine = makeLabel(QString(), PromptStyle::caption(), m_editorPage);
    m_dateLine->setContentsMargins(15, 6, 15, 6);
    column->addWidget(m_dateLine);
    m_pages->addWidget(m_editorPage);

    m_emptyState = makeEmptyState();
    m_emptyState->setParent(area);
    m_pages->addWidget(m_emptyState);
    return area;
}

QWidget *PromptView::makeEmptyState()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(makeLabel(tr("No log has a folder yet."), PromptStyle::headline(), page), 0,
                      Qt::AlignHCenter);
    // Kept in a member, unlike the headline, because refreshSymbols recolours it when the palette
    // changes.
    m_emptyHint = makeLabel(tr("Open Settings (gear, bottom left) and choose a folder for a log."),
                            PromptStyle::caption(), page);
    column->addWidget(m_emptyHint, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *PromptView::makeFooter(const QColor &footerColor)
{
    auto *footer = new QWidget(this);
    VellinStyle::fillBackground(footer, footerColor);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 10, 14, 10);

    m_settingsButton = new QToolButton(footer);
    m_settingsButton->setAutoRaise(true);
    m_settingsButton->setToolTip(tr("Settings"));
    m_settingsButton->setAccessibleName(tr("Settings"));
    // Reached with Tab but not focused by a click, so a click on the gear leaves the focus in the
    // editor.
    m_settingsButton->setFocusPolicy(Qt::TabFocus);
    connect(m_settingsButton, &QToolButton::clicked, this, [this] { m_model->runSettings(); });
    row->addWidget(m_settingsButton);

    row->addWidget(makeStatusRow());
    row->addWidget(makeFolderWarning());
    row->addStretch(1);

    m_closeButton = new QPushButton(tr("Close"), footer);
    // In a dialog an auto-default button can be pressed by a plain Return key; this applies to
    // Submit as well.
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { m_model->runDismiss(); });
    row->addWidget(m_closeButton);

    m_submitButton = new QPushButton(tr("Submit"), footer);
    m_submitButton->setAutoDefault(false);
    m_submitButton->setToolTip(tr("Submit (Ctrl+Return)"));
    connect(m_submitButton, &QPushButton::clicked, this, &PromptView::submitIfAllowed);
    row->addWidget(m_submitButton);
    // Return is the main key and Enter the one on the keypad; Qt treats them as different keys.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PromptView::submitIfAllowed);
        // Remembered so that refreshFooter can switch the shortcuts on and off together with the
        // button.
        m_submitShortcuts.append(shortcut);
    }
    // Needs the status icon and label made above as well as the editor area's date line and empty
    // hint.
    refreshSymbols();
    return footer;
}

QWidget *PromptView::makeStatusRow()
{
    m_statusRow = new QWidget(this);
    m_statusRow->setObjectName(u"status"_s);
    auto *row = new QHBoxLayout(m_statusRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_statusIcon = new QLabel(m_statusRow);
    m_statusIcon->setAccessibleName(tr("Warning"));
    row->addWidget(m_statusIcon);
    // A long save error must not push the buttons out of the window.
    m_statusLabel = new TrailingElidedLabel(m_statusRow);
    m_statusLabel->setFont(PromptStyle::caption());
    row->addWidget(m_statusLabel);
    m_statusEffect = new QGraphicsOpacityEffect(m_statusRow);
    // Set on the whole row, so icon and text fade as one; the row takes ownership of the effect.
    m_statusRow->setGraphicsEffect(m_statusEffect);
    m_statusFade = new QPropertyAnimation(m_statusEffect, "opacity", this);
    m_statusFade->setDuration(fadeMilliseconds);
    m_statusFade->setEasingCurve(easeOut());
    return m_statusRow;
}

QWidget *PromptView::makeFolderWarning()
{
    m_folderWarning = new WarningCaption(tr("Folder not found. Choose it in Settings."),
                                         WarningCaption::Tone::orange, this);
    return m_folderWarning;
}

// The icons are rendered in a fixed colour, so they have to be made anew after a palette change.
// The label palettes set here belong to child widgets and do not send this view another
// PaletteChange.
void PromptView::refreshSymbols()
{
    const QColor orange = VellinStyle::orange(palette());
    const int captionSize = QFontMetrics(PromptStyle::caption()).height();
    const QPixmap triangle =
        VellinStyle::symbolPixmap(VellinStyle::Symbol::warning, captionSize, orange, devicePixelRatioF());
    m_statusIcon->setPixmap(triangle);
    setTextColor(m_statusLabel, VellinStyle::secondaryText(palette()));
    setTextColor(m_dateLine, VellinStyle::secondaryText(palette()));
    setTextColor(m_emptyHint, VellinStyle::secondaryText(palette()));
    m_settingsButton->setIcon(
        VellinStyle::symbolIcon(VellinStyle::Symbol::gear, VellinStyle::secondaryText(palette())));
    m_settingsButton->setIconSize(QSize(symbolSize + 2, symbolSize + 2));
}

void PromptView::connectModel()
{
    connect(m_model, &PromptModel::tabsChanged, this, [this] {
        refreshTabs();
        refreshEditor();
        refreshFooter();
    });
    // The footer is included because its folder warning depends on the selected tab.
    connect(m_model, &PromptModel::selectedIDChanged, this, [this] {
        refreshTabs();
        refreshEditor();
        refreshFooter();
    });
    connect(m_model, &PromptModel::canDismissChanged, this, &PromptView::refreshFooter);
    // refreshFooter ends with refreshStatus, so a new status text is shown and the submit state is
    // read again in one go.
    connect(m_model, &PromptModel::statusChanged, this, &PromptView::refreshFooter);
    connect(m_model, &PromptModel::statusIsWarningChanged, this, &PromptView::refreshStatus);
    // Visibility only drives the fade; the row itself is hidden when the status text is empty.
    connect(m_model, &PromptModel::statusVisibleChanged, this, &PromptView::animateStatusOpacity);
}

void PromptView::refreshTabs()
{
    m_tabStrip->refresh();
}

void PromptView::refreshEditor()
{
    const std::optional<PromptTab> tab = m_model->selectedTab();
    m_pages->setCurrentWidget(tab ? m_editorPage : m_emptyState);
    const QString key = m_model->selectionKey();
    // The key decides, not the text: two selections with equal text still get separate editors, so
    // undo in one cannot reach into the other.
    if (key != m_shownKey) {
        m_shownKey = key;
        replaceEditor();
        // Before the first show there is nothing to focus yet; showEvent does it then.
        if (m_shownOnce)
            focusEditor();
    }
    if (!tab)
        return;
    // Compared with the text last exchanged rather than the editor's content, so the model handing
    // back what was just typed causes no reload and leaves the cursor alone.
    if (tab->text != m_editorSource)
        loadEditorText(tab->text);
    m_dateLine->setText(longDayText(tab->day));
    //: The editor's name for screen readers; %1 is the log's name.
    m_editor->setAccessibleName(tr("%1 entry").arg(tab->logName));
}

void PromptView::replaceEditor()
{
    // Deleting the editor also clears the QPointer, so m_editor is null if the function returns
    // below; with no editor yet the delete does nothing.
    delete m_editor;
    if (!m_model->selectedTab())
        return;
    m_editor = new QTextEdit(m_editorPage);
    // Pasted text loses its formatting, since the model takes plain text.
    m_editor->setAcceptRichText(false);
    // As in any form field, Tab leaves the editor; entries are Markdown or plain prose.
    m_editor->setTabChangesFocus(true);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(PromptStyle::editor());
    m_editor->document()->setDocumentMargin(0);
    QPalette palette = m_editor->palette();
    // Lets the editor area's own background show through; the viewport's fill is switched off
    // below for the same reason.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, PromptStyle::editorText(VellinStyle::isDark(palette)));
    m_editor->setPalette(palette);
    m_editor->viewport()->setAutoFillBackground(false);
    // Connected before the first load, which therefore relies on m_loadingEditor to keep it from
    // being written back.
    connect(m_editor, &QTextEdit::textChanged, this, &PromptView::writeBackEditorText);
    m_editorHolder->addWidget(m_editor);
    loadEditorText(m_model->selectedText());
}

void PromptView::loadEditorText(const QString &text)
{
    // Loading is not an edit: it must neither reach the model nor the undo history.
    m_loadingEditor = true;
    QTextDocument *document = m_editor->document();
    // Switching undo off also empties the undo stack. It comes back on only after the spacing is
    // set, so the first undo can remove neither the loaded text nor its line spacing.
    document->setUndoRedoEnabled(false);
    m_editor->setPlainText(text);
    QTextCursor everything(document);
    everything.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    // Has to follow setPlainText, which replaces the blocks that carry this format. Paragraphs
    // typed later take it over from the one they are split from.
    spacing.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    everything.mergeBlockFormat(spacing);
    document->setUndoRedoEnabled(true);
    m_editor->moveCursor(QTextCursor::End);
    m_loadingEditor = false;
    // The text as given, not as the editor holds it, so that refreshEditor compares like with
    // like.
    m_editorSource = text;
}

void PromptView::writeBackEditorText()
{
    if (m_loadingEditor)
        return;
    const QString text = plainText(m_editor);
    // QTextEdit also emits textChanged for changes of formatting, which leave the text as it was.
    if (text == m_editorSource)
        return;
    // Set before the model is told: if the model signals a change during the call, refreshEditor
    // already finds the texts equal. In the other order it would reload and throw the cursor to
    // the end.
    m_editorSource = text;
    m_model->setSelectedText(text);
}

void PromptView::refreshFooter()
{
    m_closeButton->setVisible(m_model->canDismiss());
    const bool canSubmit = m_model->canSubmit();
    m_submitButton->setEnabled(canSubmit);
    for (QShortcut *shortcut : m_submitShortcuts)
        shortcut->setEnabled(canSubmit);
    refreshStatus();
}

void PromptView::refreshStatus()
{
    const bool hasStatus = !m_model->status().isEmpty();
    // A row about to reappear takes its opacity straight from the model, so it does not start with
    // what an earlier fade left. isHidden looks at the row's own flag and so does not depend on
    // the window being shown.
    if (hasStatus && m_statusRow->isHidden()) {
        m_statusFade->stop();
        m_statusEffect->setOpacity(m_model->statusVisible() ? 1.0 : 0.0);
    }
    m_statusRow->setVisible(hasStatus);
    m_statusLabel->setFullText(m_model->status());
    m_statusIcon->setVisible(m_model->statusIsWarning());
    const std::optional<PromptTab> tab = m_model->selectedTab();
    // A status takes precedence, so the two messages never stand side by side.
    m_folderWarning->setVisible(!hasStatus && tab && tab->folderMissing);
}

void PromptView::animateStatusOpacity()
{
    m_statusFade->stop();
    // Starts from the present opacity: a fade-out interrupted at 0.4 goes from 0.4 back to 1
    // without a jump.
    m_statusFade->setStartValue(m_statusEffect->opacity());
    m_statusFade->setEndValue(m_model->statusVisible() ? 1.0 : 0.0);
    m_statusFade->start();
}

void PromptView::submitIfAllowed()
{
    // Asked again at the moment of firing, so the action does not rest on the button and shortcuts
    // having been refreshed in time.
    if (m_model->canSubmit())
        m_model->runSubmit();
}

void PromptView::focusEditor()
{
    // Giving up the focus first makes the later setFocus a real change, even for an editor that
    // already had it.
    if (m_editor)
        m_editor->clearFocus();
    // One turn later, so that a freshly made editor is in place and shown.
    QTimer::singleShot(0, this, [this] {
        // The editor may have been replaced or removed in the meantime, so the pointer is read
        // again here; the timer is dropped if the view itself is gone.
        if (m_editor)
            m_editor->setFocus(Qt::OtherFocusReason);
    });
}

void PromptView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows leave the focus where it is. The flag also lets refreshEditor move the focus
    // from now on.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    focusEditor();
}

void PromptView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Children made in the constructor are only there once it has finished.
    if (event->type() == QEvent::PaletteChange && m_settingsButton)
        refreshSymbols();
}
