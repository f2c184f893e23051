#pragma once

#include <QVariant>
#include <QWidget>

class QComboBox;
class QToolButton;

// The cash-holder box of the travel documents: only cash holders of the
// reference currency, by name, shown as name, currency and kind; beside it
// the new-cash-holder button (btnRekeningBaru), which opens the cash-holder
// register on a new row and selects what was added.
class TKasAcuanWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TKasAcuanWidget(QWidget *parent = nullptr);

    QComboBox *cmbPenyimpan;
    QToolButton *btnRekeningBaru;

    // Reads the list again, keeping the choice when it is still there.
    void reload();
    QVariant id() const;
    void setId(const QVariant &id);
    void clear();
    void setEditable(bool editable);

private:
    void addNew();
};
