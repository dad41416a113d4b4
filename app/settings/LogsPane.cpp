#include "LogsPane.h"

#include "ElidedLabel.h"
#include "LogListDelegate.h"
#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "SettingsViewState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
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

QToolButton *listButton(const QString &text, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(22, 18);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QPushButton *formatSegment(const QString &text)
{
    auto *segment = new QPushButton(text);
    segment->setCheckable(true);
    segment->setAccessibleDescription(u"File format"_s);
    return segment;
}

QString templateFrameStyle(const QPalette &palette)
{
    QColor outline = SettingsStyle::color(SettingsStyle::Tone::secondary, palette);
    outline.setAlphaF(0.4);
    return u"QPlainTextEdit { border: 1px solid %1; border-radius: 4px; }"_s.arg(
        outline.name(QColor::HexArgb));
}

} // namespace

LogsPane::LogsPane(SettingsModel *model, SettingsViewState *state, QWidget *parent)
    : QWidget(parent), model(model), state(state)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(buildList(), 0, Qt::AlignTop);
    row->addWidget(buildEditor(), 1, Qt::AlignTop);
    QGroupBox *box = SettingsStyle::groupBox(QString(), row);

    messageLine = SettingsStyle::caption(QString(), SettingsStyle::Tone::red);
    messageLine->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(box);
    column->addWidget(messageLine);

    connect(model, &SettingsModel::configChanged, this, &LogsPane::showList);
    connect(model, &SettingsModel::missingFoldersChanged, this, &LogsPane::showList);
    connect(state, &SettingsViewState::selectedIDChanged, this, &LogsPane::showListSelection);
    connect(model, &SettingsModel::configChanged, this, &LogsPane::showEditor);
    connect(model, &SettingsModel::missingFoldersChanged, this, &LogsPane::showEditor);
    connect(state, &SettingsViewState::selectedIDChanged, this, &LogsPane::showEditor);
    connect(state, &SettingsViewState::messageChanged, this, &LogsPane::showMessage);
    showList();
    showEditor();
    showMessage();
}

void LogsPane::setFolderChooser(FolderChooser chooser)
{
    folderChooser = std::move(chooser);
}

std::optional<QString> LogsPane::chooseFolderWithDialog(QWidget *parent)
{
    QFileDialog dialog(parent, u"Choose the folder where this log's files are saved."_s);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, u"Choose"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

QWidget *LogsPane::buildList()
{
    list = new QListWidget;
    list->setAccessibleName(u"Logs"_s);
    list->setFixedHeight(listHeight);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setItemDelegate(new LogListDelegate(list));
    connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item) {
            state->setSelectedID(item->data(Qt::UserRole).toString());
        }
    });

    addButton = listButton(u"+"_s, u"Add Log"_s);
    removeButton = listButton(u"−"_s, u"Remove Log"_s);
    connect(addButton, &QToolButton::clicked, state, &SettingsViewState::addLog);
    connect(removeButton, &QToolButton::clicked, this, [this] { state->setConfirmRemove(true); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    buttons->addWidget(
        SettingsStyle::caption(u"Up to %1"_s.arg(SettingsModel::maxLogs), SettingsStyle::Tone::secondary));

    auto *column = new QWidget;
    column->setFixedWidth(listColumnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(list);
    layout->addLayout(buttons);
    return column;
}

QWidget *LogsPane::buildEditor()
{
    nameField = new QLineEdit;
    nameField->setAccessibleName(u"Name"_s);
    nameField->setPlaceholderText(u"Name (up to %1 characters)"_s.arg(SettingsModel::maxNameLength));
    connect(nameField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const std::optional<LogConfig> log = state->selectedLog()) {
            model->setLogName(log->id, text);
        }
    });

    folderLabel = new ElidedLabel;
    folderLabel->setAccessibleName(u"Folder"_s);
    auto *choose = new QPushButton(u"Choose…"_s);
    connect(choose, &QPushButton::clicked, this, &LogsPane::chooseFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel, 1);
    folderRow->addWidget(choose);

    missingFolderLine = new QWidget;
    auto *missingSymbol = new QLabel;
    missingSymbol->setPixmap(SettingsStyle::warningSymbol(palette()).pixmap(14, 14));
    auto *missingRow = new QHBoxLayout(missingFolderLine);
    missingRow->setContentsMargins(0, 0, 0, 0);
    missingRow->setSpacing(6);
    missingRow->addWidget(missingSymbol);
    missingRow->addWidget(
        SettingsStyle::caption(u"This folder was not found. Choose it again."_s, SettingsStyle::Tone::orange),
        1);

    requiredBox = new QCheckBox(u"Required (enforced every day)"_s);
    connect(requiredBox, &QCheckBox::clicked, this, [this](bool required) {
        if (const std::optional<LogConfig> log = state->selectedLog()) {
            model->setLogRequired(log->id, required);
        }
    });
    noFolderNote = SettingsStyle::note(u"Choose a folder first. Only logs with a folder can be required."_s);

    markdownSegment = formatSegment(u"Markdown (.md)"_s);
    textSegment = formatSegment(u"Plain text (.txt)"_s);
    auto *segments = new QButtonGroup(this);
    segments->addButton(markdownSegment, static_cast<int>(LogFormat::markdown));
    segments->addButton(textSegment, static_cast<int>(LogFormat::text));
    connect(segments, &QButtonGroup::idClicked, this, [this](int format) {
        if (const std::optional<LogConfig> log = state->selectedLog()) {
            model->setLogFormat(log->id, static_cast<LogFormat>(format));
        }
    });
    auto *segmentRow = new QHBoxLayout;
    segmentRow->setSpacing(0);
    segmentRow->addWidget(markdownSegment);
    segmentRow->addWidget(textSegment);
    segmentRow->addStretch();

    templateEditor = new QPlainTextEdit;
    templateEditor->setAccessibleName(u"Template for new entries"_s);
    templateEditor->setTabChangesFocus(true);
    QFont monospace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    monospace.setPointSizeF(font().pointSizeF());
    templateEditor->setFont(monospace);
    templateEditor->setFixedHeight(templateHeight);
    templateEditor->setStyleSheet(templateFrameStyle(palette()));
    connect(templateEditor, &QPlainTextEdit::textChanged, this, &LogsPane::editTemplate);

    editor = new QWidget;
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(nameField);
    column->addLayout(folderRow);
    column->addWidget(missingFolderLine);
    column->addWidget(requiredBox);
    column->addWidget(noFolderNote);
    column->addWidget(SettingsStyle::caption(u"File format"_s, SettingsStyle::Tone::secondary));
    column->addLayout(segmentRow);
    column->addWidget(SettingsStyle::note(
        u"Applies to new entries. Switching in the middle of a day starts a second file for that day."_s));
    column->addWidget(SettingsStyle::caption(u"Template for new entries"_s, SettingsStyle::Tone::secondary));
    column->addWidget(templateEditor);
    column->addWidget(SettingsStyle::note(
        u"Applies the next time the panel opens. Drafts already started aren't changed."_s));

    placeholder = new QWidget;
    auto *placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    placeholderLayout->addWidget(SettingsStyle::label(u"Select a log"_s, SettingsStyle::Tone::secondary));
    placeholderLayout->addStretch();

    editorOrPlaceholder = new QStackedWidget;
    editorOrPlaceholder->addWidget(editor);
    editorOrPlaceholder->addWidget(placeholder);
    return editorOrPlaceholder;
}

void LogsPane::showList()
{
    const QSignalBlocker blocker(list);
    list->clear();
    const QIcon warning = SettingsStyle::warningSymbol(palette());
    for (const LogConfig &log : model->config().logs) {
        auto *item = new QListWidgetItem(log.name.isEmpty() ? u"Untitled"_s : log.name, list);
        item->setData(Qt::UserRole, log.id);
        if (!log.hasFolder()) {
            item->setIcon(warning);
            item->setToolTip(u"Choose a folder for this log"_s);
        } else if (model->missingFolders().contains(log.id)) {
            item->setIcon(warning);
            item->setToolTip(u"This log's folder was not found. Choose it again."_s);
        }
    }
    showListSelection();
}

void LogsPane::showListSelection()
{
    // Only moves the selection: the rows must survive a click that is still being handled.
    const QSignalBlocker blocker(list);
    QListWidgetItem *selected = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        if (state->selectedID() == list->item(row)->data(Qt::UserRole).toString()) {
            selected = list->item(row);
            break;
        }
    }
    if (selected) {
        list->setCurrentItem(selected);
    } else {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    }
    addButton->setEnabled(state->canAddLog());
    removeButton->setEnabled(state->canRemoveLog());
}

void LogsPane::showEditor()
{
    const std::optional<LogConfig> log = state->selectedLog();
    editorOrPlaceholder->setCurrentWidget(log ? editor : placeholder);
    if (!log) {
        return;
    }
    if (nameField->text() != log->name) {
        // The field shows the stored name, which may have been cut while typing.
        const int cursor = nameField->cursorPosition();
        nameField->setText(log->name);
        nameField->setCursorPosition(std::min(cursor, int(log->name.size())));
    }
    const bool folderChosen = log->hasFolder();
    folderLabel->setText(folderChosen ? *log->folderPath : u"No folder chosen"_s);
    SettingsStyle::setTone(folderLabel,
                           folderChosen ? SettingsStyle::Tone::primary : SettingsStyle::Tone::secondary);
    missingFolderLine->setVisible(model->missingFolders().contains(log->id));
    requiredBox->setChecked(log->isRequired);
    requiredBox->setEnabled(folderChosen);
    noFolderNote->setVisible(!folderChosen);
    markdownSegment->setChecked(log->format == LogFormat::markdown);
    textSegment->setChecked(log->format == LogFormat::text);
    if (templateEditor->toPlainText() != log->templateText) {
        const QSignalBlocker blocker(templateEditor);
        templateEditor->setPlainText(log->templateText);
    }
}

void LogsPane::showMessage()
{
    messageLine->setText(state->message());
    messageLine->setVisible(!state->message().isEmpty());
}

void LogsPane::chooseFolder()
{
    // The folder goes to the log whose editor held the button, even if the selection
    // changes while the chooser is open.
    const std::optional<LogConfig> log = state->selectedLog();
    if (!log) {
        return;
    }
    state->chooseFolder(log->id, folderChooser(window()));
}

void LogsPane::editTemplate()
{
    if (const std::optional<LogConfig> log = state->selectedLog()) {
        model->setLogTemplate(log->id, templateEditor->toPlainText());
    }
}
