#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ElidedLabel;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SettingsModel;
class SettingsViewState;

// The Logs pane: the list of logs with add and remove, and the editor of the
// selected log. Every edit is stored at once.
class LogsPane : public QWidget
{
    Q_OBJECT

public:
    // Asks the user for a folder; nothing when the user cancels.
    using FolderChooser = std::function<std::optional<QString>(QWidget *parent)>;

    LogsPane(SettingsModel *model, SettingsViewState *state, QWidget *parent = nullptr);

    void setFolderChooser(FolderChooser chooser);
    static std::optional<QString> chooseFolderWithDialog(QWidget *parent);

private:
    QWidget *buildList();
    QWidget *buildEditor();
    void showList();
    void showListSelection();
    void showEditor();
    void showMessage();
    void chooseFolder();
    void editTemplate();

    QPointer<SettingsModel> model;
    QPointer<SettingsViewState> state;
    FolderChooser folderChooser = &LogsPane::chooseFolderWithDialog;
    QListWidget *list = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *removeButton = nullptr;
    QStackedWidget *editorOrPlaceholder = nullptr;
    QWidget *editor = nullptr;
    QWidget *placeholder = nullptr;
    QLineEdit *nameField = nullptr;
    ElidedLabel *folderLabel = nullptr;
    QWidget *missingFolderLine = nullptr;
    QCheckBox *requiredBox = nullptr;
    QLabel *noFolderNote = nullptr;
    QPushButton *markdownSegment = nullptr;
    QPushButton *textSegment = nullptr;
    QPlainTextEdit *templateEditor = nullptr;
    QLabel *messageLine = nullptr;
};
