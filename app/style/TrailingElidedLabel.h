#pragma once

#include <QLabel>

// A one-line label that ends in "…" when the layout gives it less room than its text needs.
// The whole text stays reachable: it is the accessible name always, and the tooltip and the
// accessible description while the label shows less than all of it.
class TrailingElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TrailingElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
