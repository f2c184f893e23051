#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// The page bar under the pilgrim list: first, previous, next and last page,
// the page number with " dari " and the page count, and the name search
// (Enter searches the whole register by name).
class TPesertaPager : public QWidget
{
    Q_OBJECT
public:
    explicit TPesertaPager(QWidget *parent = nullptr);

    QToolButton *btnFirst;
    QToolButton *btnPrev;
    QToolButton *btnNext;
    QToolButton *btnLast;
    QSpinBox *spnPage;
    QLabel *lblPages;
    QLineEdit *edtCariNama;

    // Shows the page and the count and enables the buttons for them; emits
    // nothing.
    void setPages(int page, int pageCount);
    int page() const;
    int pageCount() const { return m_pageCount; }

signals:
    // The user asked for another page.
    void pageChosen(int page);
    // Enter in the name box, with its text (blank: back to the page).
    void nameSearch(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int page);

    int m_pageCount = 1;
};
