/*
 * Shows the logs in a list beside an editor for the selected one, with a message line below. Edits
 * go to the model or the view state under the log's id; their change signals then call the show
 * methods, which copy the stored values back into the widgets. The selection lives in the view
 * state, and a row is matched to it by the id kept under Qt::UserRole. Writing values back must
 * not count as user input, so handlers use signals that only the user causes, or the show methods
 * block signals meanwhile.
 */
#include "LogsPane.h"

#include "AccessibleButton.h"
#include "ElidedLabel.h"
#include "LogListDelegate.h"
#include "SegmentButton.h"
#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "SettingsViewState.h"
#include "VellinStyle.h"
#include "WarningCaption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int listColumnWidth = 220;
constexpr int listHeight = 200;
constexpr int templateHeight = 80;

// The text is a bare sign, so the name is also given as tooltip and accessible name.
QToolButton *listButton(const QString &text, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // A little wider than tall, with room around the sign at any font size.
    const int height = button->fontMetrics().height() * 3 / 2;
    // A font height of 16 gives a button 24 high and 30 wide.
    button->setFixedSize(height * 5 / 4, height);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A row whose log cannot be written says so in its symbol, its tooltip and to a screen reader,
// which reads neither.
void markRow(QListWidgetItem *item, const QIcon &warning, const QString &spokenName, const QString &why)
{
    item->setIcon(warning);
    item->setToolTip(why);
    // Takes the place of the visible text for a screen reader, so the problem is heard with the
    // name, as in "Work, no folder".
    item->setData(Qt::AccessibleTextRole, spokenName);
    item->setData(Qt::AccessibleDescriptionRole, why);
}

// The two segments exclude each other, so they are announced as radio buttons. The description
// says what is being chosen, because the caption above them is a separate label.
QPushButton *formatSegment(const QString &text)
{
    auto *segment = new SegmentButton(text);
    AccessibleButton::expose(segment, QAccessible::RadioButton);
    segment->setAccessibleDescription(QCoreApplication::translate("LogsPane", "File format"));
    return segment;
}

// The colour is written into the style sheet as text, so it stays as it was when the sheet was
// made.
QString templateFrameStyle(const QPalette &palette)
{
    return u"QPlainTextEdit { border: 1px solid %1; border-radius: 4px; }"_s.arg(
        VellinStyle::controlOutline(palette).name());
}

} // namespace

LogsPane::LogsPane(SettingsModel *model, SettingsViewState *state, QWidget *parent)
    : QWidget(parent), m_model(model), m_state(state)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(buildList(), 0, Qt::AlignTop);
    row->addWidget(buildEditor(), 1, Qt::AlignTop);
    QGroupBox *box = SettingsStyle::groupBox(QString(), row);

    m_messageLine = SettingsStyle::caption(QString(), SettingsStyle::Tone::red);
    m_messageLine->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(box);
    column->addWidget(m_messageLine);

    connect(model, &SettingsModel::configChanged, this, &LogsPane::showList);
    connect(model, &SettingsModel::missingFoldersChanged, this, &LogsPane::showList);
    // A change of selection moves the highlight but does not rebuild the rows, unlike the two
    // signals above.
    connect(state, &SettingsViewState::selectedIDChanged, this, &LogsPane::showListSelection);
    connect(model, &SettingsModel::configChanged, this, &LogsPane::showEditor);
    connect(model, &SettingsModel::missingFoldersChanged, this, &LogsPane::showEditor);
    connect(state, &SettingsViewState::selectedIDChanged, this, &LogsPane::showEditor);
    connect(state, &SettingsViewState::messageChanged, this, &LogsPane::showMessage);
    // The signals report later changes only, so the widgets are filled once here, after all of
    // them exist.
    showList();
    showEditor();
    showMessage();
}

// Replaces the function that chooseFolder calls. It is given the parent window and a start folder,
// and returns the picked path or nothing.
void LogsPane::setFolderChooser(FolderChooser chooser)
{
    m_folderChooser = std::move(chooser);
}

// Blocks until the dialog is closed, while events are still handled, so the selection or the
// settings may be different afterwards. Cancelling gives nullopt, which is distinct from an empty
// path.
std::optional<QString> LogsPane::chooseFolderWithDialog(QWidget *parent, const QString &startFolder)
{
    QFileDialog dialog(parent, tr("Choose the folder where this log's files are saved."), startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, tr("Choose"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

QWidget *LogsPane::buildList()
{
    m_list = new QListWidget;
    m_list->setAccessibleName(tr("Logs"));
    m_list->setFixedHeight(listHeight);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent.
    m_list->setItemDelegate(new LogListDelegate(m_list));
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The item is null when the list loses its current row. That is not a choice by the user,
        // so the stored selection stays.
        if (item) {
            m_state->setSelectedID(item->data(Qt::UserRole).toString());
        }
    });

    m_addButton = listButton(u"+"_s, tr("Add Log"));
    m_removeButton = listButton(u"−"_s, tr("Remove Log"));
    connect(m_addButton, &QToolButton::clicked, m_state, &SettingsViewState::addLog);
    // Only asks for confirmation by setting a flag in the view state; no log is removed here.
    connect(m_removeButton, &QToolButton::clicked, this, [this] { m_state->setConfirmRemove(true); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    buttons->addWidget(SettingsStyle::caption(tr("Up to %n", "logs", SettingsModel::maxLogs),
                                              SettingsStyle::Tone::secondary));

    auto *column = new QWidget;
    column->setFixedWidth(listColumnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    return column;
}

// Both pages are built at once and stay alive, so showEditor just switches between them and the
// member pointers remain valid while no log is selected.
QWidget *LogsPane::buildEditor()
{
    m_editor = new QWidget;
    auto *column = new QVBoxLayout(m_editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    addNameSection(column);
    addFolderSection(column);
    addRequiredSection(column);
    addFormatSection(column);
    addTemplateSection(column);

    m_placeholder = new QWidget;
    auto *placeholderLayout = new QVBoxLayout(m_placeholder);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    placeholderLayout->addWidget(SettingsStyle::label(tr("Select a log"), SettingsStyle::Tone::secondary));
    placeholderLayout->addStretch();

    m_editorOrPlaceholder = new QStackedWidget;
    m_editorOrPlaceholder->addWidget(m_editor);
    m_editorOrPlaceholder->addWidget(m_placeholder);
    return m_editorOrPlaceholder;
}

void LogsPane::addNameSection(QVBoxLayout *column)
{
    m_nameField = new QLineEdit;
    m_nameField->setAccessibleName(tr("Name"));
    m_nameField->setPlaceholderText(tr("Name (up to %n characters)", "", SettingsModel::maxNameLength));
    // textEdited comes from typing and not from setText, so showEditor can write the stored name
    // without a loop. The log is looked up at each edit, so the text goes to the log selected at
    // that time.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const std::optional<LogConfig> log = m_state->selectedLog()) {
            m_model->setLogName(log->id, text);
        }
    });
    column->addWidget(m_nameField);
}

void LogsPane::addFolderSection(QVBoxLayout *column)
{
    m_folderLabel = new ElidedLabel;
    m_folderLabel->setAccessibleName(tr("Folder"));
    auto *choose = new QPushButton(tr("Choose…"));
    connect(choose, &QPushButton::clicked, this, &LogsPane::chooseFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderLabel, 1);
    folderRow->addWidget(choose);

    m_missingFolderLine =
        new WarningCaption(tr("This folder was not found. Choose it again."), WarningCaption::Tone::orange);

    column->addLayout(folderRow);
    column->addWidget(m_missingFolderLine);
}

void LogsPane::addRequiredSection(QVBoxLayout *column)
{
    m_requiredBox = new QCheckBox(tr("Required (enforced every day)"));
    // clicked is not emitted by the setChecked in showEditor, so switching to another log does not
    // store its own value again.
    connect(m_requiredBox, &QCheckBox::clicked, this, [this](bool required) {
        if (const std::optional<LogConfig> log = m_state->selectedLog()) {
            m_model->setLogRequired(log->id, required);
        }
    });
    m_noFolderNote =
        SettingsStyle::note(tr("Choose a folder first. Only logs with a folder can be required."));
    column->addWidget(m_requiredBox);
    column->addWidget(m_noFolderNote);
}

void LogsPane::addFormatSection(QVBoxLayout *column)
{
    m_markdownSegment = formatSegment(tr("Markdown (.md)"));
    m_textSegment = formatSegment(tr("Plain text (.txt)"));
    auto *segments = new QButtonGroup(this);
    // The enum's value serves as the button's id, which lets the handler below cast the id
    // straight back to a LogFormat.
    segments->addButton(m_markdownSegment, static_cast<int>(LogFormat::markdown));
    segments->addButton(m_textSegment, static_cast<int>(LogFormat::text));
    connect(segments, &QButtonGroup::idClicked, this, [this](int format) {
        if (const std::optional<LogConfig> log = m_state->selectedLog()) {
            m_model->setLogFormat(log->id, static_cast<LogFormat>(format));
        }
    });
    auto *segmentRow = new QHBoxLayout;
    segmentRow->setSpacing(0);
    segmentRow->addWidget(m_markdownSegment);
    segmentRow->addWidget(m_textSegment);
    segmentRow->addStretch();

    column->addWidget(SettingsStyle::caption(tr("File format"), SettingsStyle::Tone::secondary));
    column->addLayout(segmentRow);
    column->addWidget(SettingsStyle::note(
        tr("Applies to new entries. Switching in the middle of a day starts a second file for that day.")));
}

void LogsPane::addTemplateSection(QVBoxLayout *column)
{
    m_templateEditor = new QPlainTextEdit;
    m_templateEditor->setAccessibleName(tr("Template for new entries"));
    // Otherwise Tab would insert a character and keyboard users could not leave the field with it.
    m_templateEditor->setTabChangesFocus(true);
    QFont monospace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font may have another size, so it takes over the size of the pane's font.
    monospace.setPointSizeF(font().pointSizeF());
    m_templateEditor->setFont(monospace);
    m_templateEditor->setFixedHeight(templateHeight);
    m_templateEditor->setStyleSheet(templateFrameStyle(palette()));
    // textChanged also fires when the text is set from code, unlike textEdited on the name field.
    // showEditor therefore blocks signals while it loads a template.
    connect(m_templateEditor, &QPlainTextEdit::textChanged, this, &LogsPane::editTemplate);

    column->addWidget(SettingsStyle::caption(tr("Template for new entries"), SettingsStyle::Tone::secondary));
    column->addWidget(m_templateEditor);
    column->addWidget(SettingsStyle::note(
        tr("Applies the next time the panel opens. Drafts already started aren't changed.")));
}

// Rebuilds all rows from the model. Signals are blocked because clearing and filling can move the
// current row, which would otherwise overwrite the selection in the view state.
void LogsPane::showList()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const QIcon warning =
        VellinStyle::symbolIcon(VellinStyle::Symbol::warning, VellinStyle::orange(palette()));
    for (const LogConfig &log : m_model->config().logs) {
        const QString name = log.name.isEmpty() ? tr("Untitled") : log.name;
        // Passing the list as parent also appends the row, so rows keep the order of the
        // configuration.
        auto *item = new QListWidgetItem(name, m_list);
        // Names may be empty or equal, so the id is what ties a row to its log.
        item->setData(Qt::UserRole, log.id);
        if (!log.hasFolder())
            markRow(item, warning, tr("%1, no folder").arg(name), tr("Choose a folder for this log"));
        else if (m_model->missingFolders().contains(log.id))
            markRow(item, warning, tr("%1, folder not found").arg(name),
                    tr("This log's folder was not found. Choose it again."));
    }
    // Clearing dropped the highlight along with the rows; this sets it again from the view state.
    showListSelection();
}

void LogsPane::showListSelection()
{
    // Only moves the selection: the rows must survive a click that is still being handled.
    const QSignalBlocker blocker(m_list);
    // Stays null when nothing is selected or the id no longer belongs to a row, and the highlight
    // is then removed.
    QListWidgetItem *selected = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_state->selectedID() == m_list->item(row)->data(Qt::UserRole).toString()) {
            selected = m_list->item(row);
            break;
        }
    }
    if (selected) {
        m_list->setCurrentItem(selected);
    } else {
        m_list->setCurrentItem(nullptr);
        // The current row and the selected rows are separate in Qt, so both are cleared.
        m_list->clearSelection();
    }
    // Both buttons depend on the logs and the selection. Changes to either end up in this method,
    // so it is the one place that updates them.
    m_addButton->setEnabled(m_state->canAddLog());
    m_removeButton->setEnabled(m_state->canRemoveLog());
}

// Loads the selected log into the editor. It also runs after each keystroke that changes the
// settings, so the text fields are written only where they differ from what is stored.
void LogsPane::showEditor()
{
    const std::optional<LogConfig> log = m_state->selectedLog();
    m_editorOrPlaceholder->setCurrentWidget(log ? m_editor : m_placeholder);
    if (!log) {
        return;
    }
    if (m_nameField->text() != log->name) {
        // The field shows the stored name, which may have been cut while typing.
        const int cursor = m_nameField->cursorPosition();
        m_nameField->setText(log->name);
        // A stored name of 10 characters puts a cursor from position 12 at 10. Without this,
        // setText would leave the cursor at the end even after an edit in the middle.
        m_nameField->setCursorPosition(std::min(cursor, int(log->name.size())));
    }
    const bool folderChosen = log->hasFolder();
    m_folderLabel->setText(folderChosen ? *log->folderPath : tr("No folder chosen"));
    // The label may be shortened on screen, while a screen reader gets the full path.
    m_folderLabel->setAccessibleName(tr("Folder: %1").arg(m_folderLabel->text()));
    SettingsStyle::setTone(m_folderLabel,
                           folderChosen ? SettingsStyle::Tone::primary : SettingsStyle::Tone::secondary);
    m_missingFolderLine->setVisible(m_model->missingFolders().contains(log->id));
    m_requiredBox->setChecked(log->isRequired);
    // Without a folder the box cannot be changed, and the note below it gives the reason.
    m_requiredBox->setEnabled(folderChosen);
    m_noFolderNote->setVisible(!folderChosen);
    // The group is exclusive: clearing the checked segment has no effect, and checking the other
    // one clears it. Going from Markdown to text, the first call is ignored and the second does
    // the switch.
    m_markdownSegment->setChecked(log->format == LogFormat::markdown);
    m_textSegment->setChecked(log->format == LogFormat::text);
    // While the user types, the stored text normally equals the field's and nothing is set.
    // Setting it anyway would send the cursor to the start and drop the undo history.
    if (m_templateEditor->toPlainText() != log->templateText) {
        // Keeps editTemplate from storing the text that was just loaded.
        const QSignalBlocker blocker(m_templateEditor);
        m_templateEditor->setPlainText(log->templateText);
    }
}

void LogsPane::showMessage()
{
    m_messageLine->setText(m_state->message());
    m_messageLine->setVisible(!m_state->message().isEmpty());
}

void LogsPane::chooseFolder()
{
    // The folder goes to the log whose editor held the button, even if the selection
    // changes while the chooser is open.
    const std::optional<LogConfig> log = m_state->selectedLog();
    // This is a copy, so its id stays usable while the chooser is open, whatever happens to the
    // selection or the list of logs.
    if (!log) {
        return;
    }
    // The chooser runs first, and its result is passed on even when it is nullopt, so a cancelled
    // choice is left to the view state.
    m_state->chooseFolder(log->id, m_folderChooser(window(), startFolderFor(*log)));
}

// Finds the nearest existing folder for the chooser to open in. If "/a/b/c" is stored and just
// "/a" is left, the loop tries "/a/b/c", "/a/b" and "/a" and returns "/a". A log without a folder
// starts at the home folder.
QString LogsPane::startFolderFor(const LogConfig &log)
{
    const std::optional<QString> resolved = log.resolvedFolder();
    if (!resolved) {
        return QDir::homePath();
    }
    QString folder = *resolved;
    // isDir is false for a file as well as for a missing path, so both lead one level up.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, so without this test the loop would not end when no level is
        // a folder.
        if (parent == folder) {
            return QDir::homePath();
        }
        folder = parent;
    }
    return folder;
}

// Stores the whole text at each change. The configChanged that may follow leads to showEditor,
// which finds the same text and leaves the field alone.
void LogsPane::editTemplate()
{
    if (const std::optional<LogConfig> log = m_state->selectedLog()) {
        m_model->setLogTemplate(log->id, m_templateEditor->toPlainText());
    }
}
