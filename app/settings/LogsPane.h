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
class QVBoxLayout;
class SettingsModel;
class SettingsViewState;
struct LogConfig;

// The Logs pane: the list of logs with add and remove, and the editor of the
// selected log. Every edit is stored at once.
class LogsPane : public QWidget
{
    Q_OBJECT

public:
    // Asks the user for a folder, showing startFolder first; nothing when the user cancels.
    using FolderChooser = std::function<std::optional<QString>(QWidget *parent, const QString &startFolder)>;

    LogsPane(SettingsModel *model, SettingsViewState *state, QWidget *parent = nullptr);

    void setFolderChooser(FolderChooser chooser);
    static std::optional<QString> chooseFolderWithDialog(QWidget *parent, const QString &startFolder);
    // The log's folder, or the nearest folder above it that still exists; home without one.
    static QString startFolderFor(const LogConfig &log);

private:
    QWidget *buildList();
    QWidget *buildEditor();
    // The editor's sections, top to bottom; each adds its rows to the editor's column.
    void addNameSection(QVBoxLayout *column);
    void addFolderSection(QVBoxLayout *column);
    void addRequiredSection(QVBoxLayout *column);
    void addFormatSection(QVBoxLayout *column);
    void addTemplateSection(QVBoxLayout *column);
    void showList();
    void showListSelection();
    void showEditor();
    void showMessage();
    void chooseFolder();
    void editTemplate();

    QPointer<SettingsModel> m_model;
    QPointer<SettingsViewState> m_state;
    FolderChooser m_folderChooser = &LogsPane::chooseFolderWithDialog;
    QListWidget *m_list = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_removeButton = nullptr;
    QStackedWidget *m_editorOrPlaceholder = nullptr;
    QWidget *m_editor = nullptr;
    QWidget *m_placeholder = nullptr;
    QLineEdit *m_nameField = nullptr;
    ElidedLabel *m_folderLabel = nullptr;
    QWidget *m_missingFolderLine = nullptr;
    QCheckBox *m_requiredBox = nullptr;
    QLabel *m_noFolderNote = nullptr;
    QPushButton *m_markdownSegment = nullptr;
    QPushButton *m_textSegment = nullptr;
    QPlainTextEdit *m_templateEditor = nullptr;
    QLabel *m_messageLine = nullptr;
};
