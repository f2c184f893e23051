#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "stock/StockOpnameService.h"

#include <functional>

class QLabel;
class QPushButton;
class TLineGrid;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;

// "Form Penyesuaian Stok dan Saldo Awal": the opening balance of goods that
// have none yet ("Saldo Awal") and the stock take of goods that have one
// ("Penyesuaian"). Only "Qty Real" and "Keterangan" are typed; "Selisih" is
// real minus recorded, and only the lines with a difference are stored
// (SaveStockOpname).
class TfrmTransStockOpn : public TfrmTransaksi
{
    Q_OBJECT
public:
    enum Column { ColNama = 0, ColStok = 1, ColReal = 2, ColSelisih = 3, ColKeterangan = 4 };
    enum class Mode { None, SaldoAwal, Penyesuaian };

    explicit TfrmTransStockOpn(QWidget *parent = nullptr);

    TDocumentHead *head;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    QPushButton *btnSaldoAwal;
    QPushButton *btnPenyesuaian;
    TLineGrid *grdBarang;
    QLabel *lblCatatan;
    TLineModel<TStockOpnLine> *lines;

    Mode mode() const { return m_mode; }
    // What the two buttons do: fill the grid for the mode.
    void fillSaldoAwal();
    void fillPenyesuaian();
    TStockOpnInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override { _OnClearForm(); }
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    // The counted lines: stock, real count, difference and remark.
    void buildLines();
    // The mode buttons, the current line and the first edit.
    void connectActions();
    void showMode();
    // Asks before the counts typed into the grid are replaced.
    bool countsMayBeReplaced();
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    bool lineWithoutRemark(int row) const;

    Mode m_mode = Mode::None;
    bool m_checkingRow = false;
};

// Opens the form for a new document (insert right of menu 37). With a
// callback the form closes after the save and then the callback runs;
// without one it is cleared.
int ShowTransStockOpn(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});

// The note under the grid.
QString StockOpnNote();
