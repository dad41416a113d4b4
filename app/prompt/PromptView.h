#pragma once

#include "Clock.h"

#include <QColor>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

class PromptModel;
class PromptTabStrip;
class QGraphicsOpacityEffect;
class TrailingElidedLabel;
class WarningCaption;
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

    // editorColor is the page (and selected tab) colour, footerColor the chrome's; the clock
    // tells the tabs' day labels what today is.
    PromptView(PromptModel *model, Clock clock, const QColor &editorColor, const QColor &footerColor,
               QWidget *parent = nullptr);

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

    PromptModel *m_model;
    PromptTabStrip *m_tabStrip = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_editorPage = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_emptyHint = nullptr;
    QVBoxLayout *m_editorHolder = nullptr;
    // A new editor replaces it whenever another log or day comes under it, and
    // there is none while nothing is selected.
    QPointer<QTextEdit> m_editor;
    QLabel *m_dateLine = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QWidget *m_statusRow = nullptr;
    QLabel *m_statusIcon = nullptr;
    TrailingElidedLabel *m_statusLabel = nullptr;
    QGraphicsOpacityEffect *m_statusEffect = nullptr;
    QPropertyAnimation *m_statusFade = nullptr;
    WarningCaption *m_folderWarning = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_submitButton = nullptr;
    QList<QShortcut *> m_submitShortcuts;
    QString m_shownKey;
    // The model's text as the editor last took it in or gave it back. The
    // editor may hold it differently (line breaks "\r\n" become "\n"), which
    // alone is no reason to reload it under the user's cursor.
    QString m_editorSource;
    bool m_loadingEditor = false;
    bool m_shownOnce = false;
};
