#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "stock/InputStokService.h"

#include <functional>

class QLineEdit;
class QPushButton;
class TLineGrid;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;

// "Form Input Stok": goods received into stock. The header (date, time,
// employee, remark) and twenty empty lines (more with Down on the last) to
// choose goods with the name cell's picker and type their quantities; each
// item takes one line. Saving (SaveInputStok) stores the
// receipt and adds its quantities to the stock in one transaction.
class TfrmTransInputStok : public TfrmTransaksi
{
    Q_OBJECT
public:
    enum Column { ColNama = 0, ColQty = 1 };
    static constexpr int EmptyLines = 20;

    explicit TfrmTransInputStok(QWidget *parent = nullptr);

    TDocumentHead *head;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    QLineEdit *edtKeterangan;
    TLineGrid *grdBarang;
    QPushButton *btnCariBarang;
    TLineModel<TInputStokLine> *lines;

    // Chooses goods for the current line (the line's button, Enter on an
    // empty name): goods already listed move the cursor to their line.
    void cariBarang();
    // Puts goods on a line (what the picker's choice does); false when the
    // goods were already on another line, which becomes current.
    bool setBarang(int row, qint64 idBarang, const QString &nama);
    // The input as the service receives it.
    TInputStokInput input() const;

protected:
    void _OnClearForm() override;
    // A receipt is never shown again: a key starts a new one as well.
    void _OnLoad() override { _OnClearForm(); }
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    int rowOf(qint64 idBarang) const;
    bool lineWithoutQty(int row) const;

    bool m_checkingRow = false;
};

// Opens the receipt form for a new receipt (insert right of menu 36; a
// receipt is never loaded again). With a callback the form closes after
// the save and then the callback runs; without one it is cleared for the
// next receipt.
int ShowTransInputStok(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});
