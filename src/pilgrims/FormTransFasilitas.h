#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>

class QLineEdit;
class TFasilitasModel;
class TLineGrid;

// The facilities of one package: every goods item with the quantity each
// pilgrim receives, whether the package has it and for whom. Saving writes
// the ticked items as the package's facility lines 1, 2, ... and drops the
// lines past them, in one transaction (SaveFasilitas).
class TfrmTransFasilitas : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransFasilitas(QWidget *parent = nullptr);

    TSearchField paket;        // the package (search only without a package given)
    QLineEdit *edtDeskripsi;
    TLineGrid *grdFasilitas;
    TFasilitasModel *fasilitas;

    qint64 idPaket() const { return m_idPaket; }
    // Shows the package's facilities (the picker's choice).
    void loadPaket(qint64 idPaket);

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    qint64 m_idPaket = 0;
};

// Shows the facilities form modally for a package (edit right of menu 26),
// or empty with the package search (insert right). After a save the
// callback runs; with a callback (or a package) the form then closes.
int EditFasilitasPaket(const QVariant &idPaket, const std::function<void()> &callback = {},
                       QWidget *caller = nullptr);
