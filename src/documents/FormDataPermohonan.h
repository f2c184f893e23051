#pragma once

#include "documents/FormDataDokumen.h"

// The application list of a kind ("Data Permohonan Pengurusan Paspor"):
// the applications of the period with their cost, payment and state; the
// application and its handover are entered, corrected and shown from here,
// an application is cancelled, and their receipts and the passport
// manifest printed.
class TfrmDataPermohonan : public TfrmDataDokumen
{
    Q_OBJECT
public:
    TfrmDataPermohonan(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QAction *InsertDiserahkan = nullptr;
    QAction *LihatDiserahkan = nullptr;
    QAction *EditDiserahkan = nullptr;
    QAction *CetakSerahTerima = nullptr;        // the handover receipt
    QAction *LayoutSerahTerima = nullptr;
    QAction *Batalkan = nullptr;                // cancels the application
    QAction *CetakPembatalan = nullptr;         // the cancellation receipt
    QAction *LayoutPembatalan = nullptr;
    QAction *Reprint2 = nullptr;
    QAction *LayoutNota2 = nullptr;
    QAction *CetakManifestPaspor = nullptr;     // passports only (hidden otherwise)
    QAction *LayoutManifestPaspor = nullptr;

protected:
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _OnDelete() override;
    void _LihatExecute() override;
    void _ReprintExecute() override;
    void _LayoutNotaExecute() override;
    void _OnGetTotal() override;
    void updateActions() override;

private:
    int currentState() const;
    void refreshList();
    void requireAdministratorLevel();
    void editDiserahkan();
    void reprintSettlement(int mode);
    void reprintHandover(int mode);
    void cancelApplication();
    void reprintCancellation(int mode);
    void printManifest(int mode);
};

class TfrmDataPermohonanPaspor : public TfrmDataPermohonan
{
    Q_OBJECT
public:
    explicit TfrmDataPermohonanPaspor(QWidget *parent = nullptr);
};

class TfrmDataPermohonanVisa : public TfrmDataPermohonan
{
    Q_OBJECT
public:
    explicit TfrmDataPermohonanVisa(QWidget *parent = nullptr);
};

class TfrmDataPermohonanAsuransi : public TfrmDataPermohonan
{
    Q_OBJECT
public:
    explicit TfrmDataPermohonanAsuransi(QWidget *parent = nullptr);
};

// Opens (or brings forward) the kind's application list; the view right
// of the kind's list menu.
void ShowDataPermohonan(const TTravelDocumentKind &kind);
void ShowDataPermohonanPaspor();
void ShowDataPermohonanVisa();
void ShowDataPermohonanAsuransi();
