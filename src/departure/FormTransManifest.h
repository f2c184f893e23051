#pragma once

#include "departure/JenisManifestService.h"
#include "departure/ManifestService.h"
#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLineGrid;
class QTimeEdit;
class QVBoxLayout;

// "Form Pembuatan Manifest": the participants of a package (or of every
// package leaving on a day) whose passports are ready, in the columns of
// the chosen manifest kind, with "Simpan" ticking those in the manifest,
// "Ket" and the print order ("Up", "Down"). SaveManifest replaces the
// manifest of the package and kind under its own id.
class TfrmTransManifest : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransManifest(QWidget *parent = nullptr);

    QGroupBox *grpHeader;
    QDateEdit *dtpTanggal;
    QTimeEdit *tmJam;
    QPushButton *btnJam;
    TSearchField karyawan;
    QLineEdit *edtKeterangan;
    QRadioButton *rbKeberangkatan;
    QRadioButton *rbPaket;
    QDateEdit *dtpBerangkat;
    TSearchField paket;
    TSearchField jenis;
    QCheckBox *chkCetak;
    TLineGrid *grdPeserta;
    QPushButton *btnUp;
    QPushButton *btnDown;
    TLineModel<TManifestPeserta> *peserta = nullptr;

    bool modeHari() const;
    void setModeHari(bool day);
    // Shows the kind's columns (then "Simpan" and "Ket").
    void applyJenis(qint64 idJenis, const QString &nama);
    void loadPaket(qint64 idPaket, const QString &nama);
    void loadHari(const QDate &day);
    // Swaps the current row with the one above (-1) or below (+1).
    void move(int direction);
    TManifestInput input() const;
    const std::vector<TJenisManifestKolom> &kolom() const { return m_kolom; }
    const std::vector<qint64> &savedIds() const { return m_savedIds; }
    void setViewer(bool on);

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The head: date and time, employee, note, and whose manifest (a departure day or a package) of which kind.
    void buildHeader(QVBoxLayout *layout);
    // The pilgrims grid with the print box and the order buttons.
    void buildGrid(QVBoxLayout *layout);
    void setRows(std::vector<TManifestPeserta> rows);
    void rebuildModel();

    QVariant m_idKaryawan;
    qint64 m_idPaket = 0;
    QVariant m_idJenis;
    std::vector<TJenisManifestKolom> m_kolom;
    std::vector<qint64> m_savedIds;
    bool m_loading = false;
};

// Opens the manifest form modally: with an id (edit right of the manifest
// menu) in package mode, the mode locked, loaded; without (insert right)
// in day mode and empty.
int ShowTransManifest(const QVariant &idManifest, const std::function<void()> &afterSaved = {},
                      QWidget *owner = nullptr);
// The manifest read-only in a manifest form at the bottom right of the
// screen, shown modally.
void ShowManifestView(QWidget *owner, const QVariant &idManifest, bool create = true);
