#pragma once

#include <QDateTime>
#include <QWidget>

class QDateEdit;
class QTimeEdit;
class QToolButton;

// "Tanggal" and "Jam" of a new document side by side, with the clock
// button that sets them to the server's time again: the head of the
// numbered documents (stock, purchases, deposits, savings, handovers, ...).
class TDocumentDateWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TDocumentDateWidget(QWidget *parent = nullptr);

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QToolButton *btnJam;

    // Both to the server's clock (the clock button sets only "Jam" unless
    // setsDate is true).
    void setServerTime();
    void setDateTime(const QDateTime &value);
    QDateTime dateTime() const;
    void setClockSetsDate(bool setsDate) { m_clockSetsDate = setsDate; }

private:
    bool m_clockSetsDate = false;
};
