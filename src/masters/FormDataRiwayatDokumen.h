#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QDateTime>
#include <QVariant>
#include <functional>

class QDateEdit;
struct TRiwayatDokumenKind;

// What distinguishes the passport history from the visa history.
struct TRiwayatDokumenSetup
{
    QString title;
    QString actionName;
    QString table;          // paspor or visa
    QString keyField;       // idpaspor or idvisa
    QString documentName;   // "Paspor" or "Visa", in the labels
    int menuIndex = -1;
    QString reportFile;
    QString reportAlias;
    const TRiwayatDokumenKind *kind = nullptr;   // the service's rules and rights
};

// The documents (passports or visas) of one participant, whose id and
// name the read-only participant field holds. Without a participant the
// list shows nothing and nothing can be added.
class TfrmDataRiwayatDokumen : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataRiwayatDokumen(const TRiwayatDokumenSetup &setup, QWidget *parent = nullptr);

    TSearchField peserta;
    QLineEdit *edtNama;
    TSearchField kota;
    QLineEdit *edtNomor;
    QDateEdit *dtpTanggal;
    QDateEdit *dtpBerlaku;

    // Shows the documents of a participant (null: none); reads the name.
    void SetPeserta(const QVariant &idPeserta);
    QVariant idPeserta() const { return m_idPeserta; }
    QString namaPeserta() const;
    // The participant search works only in a window opened without one.
    void AllowPesertaSearch(bool allow);

protected:
    void _InsertExecute() override;
    void focusFirstField() override;
    // The list's variables plus "NamaPeserta", whose documents they are.
    void _OnPrepareReport() override;

private:
    void cariPeserta();
    void updatePesertaButton();

    TRiwayatDokumenSetup m_setup;
    QVariant m_idPeserta;
    bool m_pesertaSearch = false;
};

// The picked passport or visa; a null id when nothing was picked.
struct TDataRiwayatDokumen
{
    QVariant id;
    int idPeserta = 0;
    int idKota = 0;
    QString namaPeserta;
    QString nama;           // name in the document
    QString nomor;
    QString namaKota;       // issuing city
    QDateTime tanggal;
    QDateTime tglBerlaku;
};

// How the participant search button finds a participant. The participant
// register installs its own pick routine; without one a plain list of the
// participants is shown. Returns false when nothing was picked.
using TPesertaPicker = std::function<bool(QVariant &idPeserta, QString &namaPeserta)>;
void SetPesertaPicker(const TPesertaPicker &picker);

// The common body of the history windows and pick dialogs.
int ShowRiwayatDokumen(TfrmDataRiwayatDokumen *form, const QVariant &idPeserta);
bool CariRiwayatDokumen(TfrmDataRiwayatDokumen *form, const QVariant &idPeserta, const QString &keyword,
                        TDataRiwayatDokumen &result);
