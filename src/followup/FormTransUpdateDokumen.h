#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "followup/TravelDocumentLink.h"

#include <functional>

class TPendaftaranPesertaWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Update Data Paspor" and "Update Data Visa": one of the pilgrim's
// passports (or visas) linked to a registration (LinkTravelDocument). The
// registration block, the document group ("Data Paspor" / "Data Visa") and
// the buttons "Data Baru", "Cari Data", "Data ... Terakhir" and "Reset". The
// two forms are one family, told by their kind.
class TfrmTransUpdateDokumen : public TfrmTransaksi
{
    Q_OBJECT
public:
    TfrmTransUpdateDokumen(const TLinkedDocumentKind &kind, QWidget *parent = nullptr);

    const TLinkedDocumentKind &kind() const { return m_kind; }

    TPendaftaranPesertaWidget *grpDaftar;
    TSearchField pendaftaran;
    QGroupBox *grpDokumen;
    QLineEdit *edtNomor;
    QLineEdit *edtNama;
    QLineEdit *edtTanggal;
    QLineEdit *edtBerlaku;
    QLineEdit *edtKota;
    QPushButton *btnDataBaru;
    QPushButton *btnCariData;
    QPushButton *btnTerakhir;
    QPushButton *btnReset;

    void loadRegistration(qint64 idPendaftaran);
    void showDocument(const TTravelDocument &document);
    QVariant documentId() const { return m_document.id; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    void pickRegistration(const QString &text);
    void pickDocument(const QString &keyword);
    void latest();
    void reset();
    void enableButtons();

    const TLinkedDocumentKind &m_kind;
    TTravelDocument m_document;
    QVariant m_idPeserta;
};

// "Update Data Paspor" (menu 5).
class TfrmTransUpdatePaspor : public TfrmTransUpdateDokumen
{
    Q_OBJECT
public:
    explicit TfrmTransUpdatePaspor(QWidget *parent = nullptr);
};

// "Update Data Visa" (menu 6).
class TfrmTransUpdateVisa : public TfrmTransUpdateDokumen
{
    Q_OBJECT
public:
    explicit TfrmTransUpdateVisa(QWidget *parent = nullptr);
};

// The openers: the insert right without a registration, the edit right
// with one; modal. With a callback the form closes after the save.
int ShowTransUpdatePaspor(const QVariant &idPendaftaran = QVariant(), const std::function<void()> &afterSaved = {});
int ShowTransUpdateVisa(const QVariant &idPendaftaran = QVariant(), const std::function<void()> &afterSaved = {});
