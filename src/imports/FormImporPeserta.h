#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "imports/PesertaImport.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TImportPreviewModel;

// "Impor Peserta": the wizard over the pilgrim import. Its pages:
//  1. "Berkas": the file (.xlsx, .xls, .csv), the sheet, and the partner
//     who sent it (whose column choices are remembered);
//  2. "Kolom": each column of the sheet with its heading, a sample and the
//     register's column it fills; the clerk may change any;
//  3. "Pilihan": what happens to a pilgrim the register holds already,
//     all-or-nothing, and "Daftarkan ke paket";
//  4. "Pratinjau": every row with its status, the refused cells red with
//     their reasons; "Impor" writes;
//  5. "Hasil": the counts, the refused rows, their printout and a sheet of
//     them for the partner.
// The rules are the import service's (PesertaImport.h); the form gathers
// the choices and shows the answers.
class TfrmImporPeserta : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmImporPeserta(QWidget *parent = nullptr);
    ~TfrmImporPeserta() override;

    enum Page { pgBerkas, pgKolom, pgPilihan, pgPratinjau, pgHasil };

    QStackedWidget *pgcWizard;
    QLabel *lblLangkah;
    QPushButton *btnKembali;
    QPushButton *btnLanjut;

    // 1. Berkas
    QLineEdit *edtBerkas;
    QPushButton *btnPilihBerkas;
    QComboBox *cmbLembar;
    TSearchField mitra;
    QLabel *lblInfoBerkas;
    // 2. Kolom
    QTableWidget *grdKolom;
    // 3. Pilihan
    QRadioButton *rbIsiKosong;
    QRadioButton *rbLewati;
    QCheckBox *chkSemuaAtauTidak;
    QGroupBox *grpDaftar;
    TSearchField paket;
    TSearchField karyawan;
    QDateEdit *dtpTanggal;
    QRadioButton *rbPerJamaah;
    QRadioButton *rbPerPaket;
    QCheckBox *chkBuatBooking;
    // 4. Pratinjau
    QLabel *lblRingkasPratinjau;
    QTableView *grdPratinjau;
    // 5. Hasil
    QLabel *lblHasil;
    QTableView *grdHasil;
    QPushButton *btnCetakRingkasan;
    QPushButton *btnSimpanDitolak;
    QPushButton *btnImporLagi;

    Page page() const;
    // Reads the file and goes to the column page (what "Lanjut" does on the
    // first page, without the file dialog).
    void openFile(const QString &path);
    void goTo(Page page);
    void next();
    void back();
    // The mapping as the column page shows it.
    TImportMapping mapping() const;
    void setMapping(int sheetColumn, const QString &fieldKey);
    TImportOptions options() const;
    const TImportResult &preview() const;
    const std::optional<TImportResult> &outcome() const { return m_outcome; }
    // The refused rows as a sheet for the partner (what "Simpan Baris
    // Ditolak" writes after asking for the file).
    void saveRefused(const QString &path) const;

protected:
    void _OnClearForm() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    QWidget *buildBerkasPage();
    QWidget *buildKolomPage();
    QWidget *buildPilihanPage();
    QWidget *buildPratinjauPage();
    QWidget *buildHasilPage();
    void chooseFile();
    void readSheet();
    void fillColumns();
    void runPreview();
    void showOutcome();
    void printSummary();
    void updateButtons();
    void mitraChanged();

    std::optional<TImportSource> m_source;
    TImportPreviewModel *m_previewModel;
    TImportPreviewModel *m_outcomeModel;
    std::optional<TImportResult> m_outcome;
    bool m_showOutcome = false;
};

// The opener of the main window's "Impor Peserta" (the insert right of the
// import).
void ShowImporPeserta();
