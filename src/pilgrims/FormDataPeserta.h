#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TPesertaPager;
class TPesertaTab;

// The pilgrim register: the pilgrims a page of 100 at a time (or the
// matches of a name search), and beside them their identity, family,
// address down to the village, work and photo. A pilgrim is saved through
// SavePeserta (one transaction, the identity number unique, the photo
// within its column); the photo comes from a picture file or the camera.
class TfrmDataPeserta : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataPeserta(QWidget *parent = nullptr);

    TPesertaPager *pager;
    QTabWidget *pgcDetail;
    // Tab "Data Pribadi"
    QLineEdit *edtNoKtp;
    QCheckBox *chkNonAktif;
    QLineEdit *edtNama;
    QLabel *imgFoto;
    QPushButton *btnAmbilFoto;     // from a picture file
    QPushButton *btnHapusFoto;
    QPushButton *btnCapture;       // from the camera
    QPlainTextEdit *edtAlamat;
    TSearchField tptLahir;
    QDateEdit *dtpTglLahir;
    QLineEdit *edtNamaAyah;
    QLineEdit *edtNamaIbu;
    QComboBox *cmbJnsKelamin;
    TSearchField kota;
    QLineEdit *edtAgama;
    QLineEdit *edtHp;
    QLineEdit *edtTelp;
    QComboBox *cmbGolDarah;
    QComboBox *cmbStatusNikah;
    QComboBox *cmbJenisMember;
    QSpinBox *spnMasaBerlaku;      // years printed on the member card; not stored
    TSearchField propinsi;
    TSearchField kecamatan;
    TSearchField kelurahan;
    QComboBox *cmbPendidikan;
    // Tab "Data Lain-Lain"
    TSearchField pekerjaan;
    TSearchField tempatKerja;
    QLineEdit *edtTelpTempatKerja;
    QLineEdit *edtNip;
    QLineEdit *edtJabatan;
    QLineEdit *edtNoBpjs;
    QComboBox *cmbKewarganegaraan;
    // Printing above the detail
    QAction *CetakMemberCard;
    QAction *LayoutMemberCard;
    QAction *CetakIDCard;
    QAction *LayoutIDCard;
    QAction *CetakDataPribadi;
    QAction *LayoutDataPribadi;
    QAction *RiwayatPaspor;

    // ---- pages and the name search
    // Counts the pages again and opens the page (clamped to the pages).
    void SetPage(int page);
    int currentPage() const;
    int pageCount() const;
    // Prepares the statement of a page without opening it (the opener and
    // the picker open the list).
    void preparePage(int page);
    // Lists the pilgrims whose name contains the text (at most 20); a blank
    // text returns to the current page.
    void CariNama(const QString &text);
    bool searchingByName() const { return m_nameSearch; }

    // ---- the photo of the row being edited
    QByteArray foto() const { return m_foto; }
    // From a picture file / a captured picture / removed; only while the
    // row is being added or changed.
    void setFotoFromFile(const QString &fileName);
    void setFotoFromPicture(const QImage &picture);
    void hapusFoto();

    // The pick dialog hides the passport history.
    void SetPickerRole();

protected:
    void focusFirstField() override;
    void stateChanged() override;
    void afterPost() override;
    void _OnDelete() override;
    void _RefreshExecute() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new row's defaults, saving through the service, the photo and tabs of the current row, the pager.
    void connectRows();
    // The name searched, or the page shown of several, for the title line
    // of a printed list.
    void showActiveFilter();
    // The pages of other subsystems follow the current row.
    void showExtraTabs();
    void buildPribadi(QWidget *page);
    void buildLainLain(QWidget *page);
    void buildPrintButtons();
    QWidget *buildPhotoPanel(QWidget *parent);
    void bindFields();
    void openPage(int page);
    void loadFoto(bool force = false);
    void showFoto();
    void chooseFotoFile();
    void captureFoto();
    void saveFotoAs();
    void bindRegionPickers();
    bool filled(const QString &nameField) const;
    void setRegion(const QString &idField, const QVariant &id, const QString &nameField, const QString &name);
    void clearRegion(const QString &idField, const QString &nameField);
    void cetak(int kind, int mode);
    void riwayatPaspor();
    bool postPending();
    QVariant currentId() const;

    QString m_listSql;
    int m_page = 1;
    int m_pageCount = 1;
    bool m_nameSearch = false;
    QString m_searchedName;     // the name the list holds (m_nameSearch)
    std::vector<TPesertaTab *> m_extraTabs;
    QByteArray m_foto;
    QVariant m_fotoId;          // the pilgrim whose photo m_foto holds
    bool m_fotoChanged = false;
    QVariant m_savedId;
    bool m_inserted = false;
};

// The pilgrim chosen in the pick dialog; id is null when none was chosen.
struct TDataPeserta
{
    QVariant id;
    QString noKtp;
    QString nama;
    QString alamat;
    QString telp;
    QString hp;
    QString jnsKelamin;     // "Laki-laki" or "Perempuan"
    QVariant idPekerjaan;

    bool assigned() const { return !id.isNull(); }
};

// The register as a window of the main window (view right of menu 4).
void ShowDataPeserta();
// The pick dialog: the page holding the pilgrim whose identity number or
// name is the text, that text in the search box; "NewData" starts a new
// pilgrim at once when the user may add one.
TDataPeserta CariPeserta(const QString &text);
bool CariPeserta(const QString &text, TDataPeserta &result);
