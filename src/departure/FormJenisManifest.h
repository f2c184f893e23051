#pragma once

#include "departure/JenisManifestService.h"
#include "forms/FormDataDtl.h"
#include "forms/LineModel.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;
class TLineGrid;

// "Data Jenis Manifest": the manifest kinds and the columns each prints,
// in order and under their own titles. The column layout being edited is
// held in memory (a line model) and saved with its kind by
// SaveJenisManifest in one transaction.
class TfrmJenisManifest : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmJenisManifest(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QComboBox *cmbKolom;
    QLineEdit *edtJudul;
    QPushButton *btnTambahKolom;
    QPushButton *btnHapusKolom;
    TLineGrid *grdKolom;
    TLineModel<TJenisManifestKolom> *kolom;

    // "Add": the chosen catalogue column with the typed title (a column
    // already listed keeps its place and takes the new title).
    void tambahKolom();
    // "Remove" (or the Delete key in the grid): the selected column.
    void hapusKolom();

protected:
    void focusFirstField() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadKolom();
    void kolomChosen();

    std::vector<std::pair<QString, QString>> m_catalogue;
};

// The picked manifest kind; a null id when nothing was picked.
struct TDataJenisManifest
{
    QVariant id;
    QString nama;
};

// The kind list as a window of the main window (view right of menu 52).
void ShowJenisManifest();
// Pick dialog: a search text, or "NewData" to add a kind at once.
bool CariJenisManifest(const QString &keyword, TDataJenisManifest &result);
