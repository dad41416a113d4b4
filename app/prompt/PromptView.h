#pragma once

#include <QColor>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

class PromptModel;
class PromptTabStrip;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QShortcut;
class QStackedLayout;

class QToolButton;
class QVBoxLayout;

// The prompt's content: tabs, the editor for the selected tab with its date,
// and the footer. A pure view of PromptModel: it shows what the model holds,
// writes typing back through it and fires its actions.
class PromptView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeMilliseconds = 600;

    // editorColor is the page (and selected tab) colour, footerColor the chrome's.
    PromptView(PromptModel *model, const QColor &editorColor, const QColor &footerColor,
               QWidget *parent = nullptr);

    PromptTabStrip *tabStrip() const { return strip; }
    // The current editor; a new one replaces it whenever another log or day
    // comes under it, and there is none while nothing is selected.
    QTextEdit *editor() const { return textEditor; }
    QLabel *dateLine() const { return dateLabel; }
    QToolButton *settingsButton() const { return gearButton; }
    QPushButton *closeButton() const { return dismissButton; }
    QPushButton *submitButton() const { return sendButton; }
    QWidget *statusRow() const { return statusArea; }
    QLabel *statusLabel() const { return statusText; }
    QLabel *statusIcon() const { return statusSymbol; }
    QWidget *folderWarning() const { return folderNotice; }
    QWidget *emptyState() const { return emptyPage; }
    qreal statusOpacity() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeEditorArea(const QColor &editorColor);
    QWidget *makeEmptyState();
    QWidget *makeFooter(const QColor &footerColor);
    QWidget *makeStatusRow();
    QWidget *makeFolderWarning();
    void connectModel();

    void refreshTabs();
    void refreshEditor();
    void replaceEditor();
    void loadEditorText(const QString &text);
    void writeBackEditorText();
    void refreshFooter();
    void refreshStatus();
    void animateStatusOpacity();
    void refreshSymbols();
    void submitIfAllowed();
    void focusEditor();

    PromptModel *model;
    PromptTabStrip *strip = nullptr;
    QStackedLayout *pages = nullptr;
    QWidget *editorPage = nullptr;
    QWidget *emptyPage = nullptr;
    QLabel *emptyHint = nullptr;
    QVBoxLayout *editorHolder = nullptr;
    QPointer<QTextEdit> textEditor;
    QLabel *dateLabel = nullptr;
    QToolButton *gearButton = nullptr;
    QWidget *statusArea = nullptr;
    QLabel *statusSymbol = nullptr;
    QLabel *statusText = nullptr;
    QGraphicsOpacityEffect *statusEffect = nullptr;
    QPropertyAnimation *statusFade = nullptr;
    QWidget *folderNotice = nullptr;
    QLabel *folderSymbol = nullptr;
    QLabel *folderText = nullptr;
    QPushButton *dismissButton = nullptr;
    QPushButton *sendButton = nullptr;
    QList<QShortcut *> submitShortcuts;
    QString shownKey;
    // The model's text as the editor last took it in or gave it back. The
    // editor may hold it differently (line breaks "\r\n" become "\n"), which
    // alone is no reason to reload it under the user's cursor.
    QString editorSource;
    bool loadingEditor = false;
    bool shownOnce = false;
};
