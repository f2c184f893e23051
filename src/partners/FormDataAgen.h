#pragma once

#include "forms/FormDataDtl.h"
#include "partners/AgenService.h"

#include <QByteArray>
#include <optional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Data Mitra": the partners with their kind, contact, bank account, join
// date, fee and photo; the deposit balance is shown, never typed. Rows are
// saved by SaveAgen (menu 42).
class TfrmDataAgen : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataAgen(QWidget *parent = nullptr);

    QLineEdit *edtKode;
    QLineEdit *edtNama;
    QLineEdit *edtAlamat;
    QLineEdit *edtTelp;
    QComboBox *cmbJnsAgen;
    QToolButton *btnCariJnsAgen;
    QLineEdit *edtPinBbm;
    QLineEdit *edtNoRekening;
    QLineEdit *edtEmail;
    QDateEdit *dtpTglGabung;
    MoneyEdit *edtFee;
    QCheckBox *chkNonAktif;
    QLabel *imgFoto;
    QPushButton *btnAmbilFoto;
    QPushButton *btnHapusFoto;

    // The picker's extra text after the list statement (a join and a
    // condition, " left join booking b ... group by b.idagen ").
    void setExtraSql(const QString &extra);
    // The photo of the row being edited (a JPEG, longer side at most 400).
    void setFotoFromImage(const QImage &picture);

protected:
    void focusFirstField() override;

private:
    // The detail panel: its boxes in the order the cursor walks them, then their rows.
    void buildDetail();
    // Each box to its column.
    void bindFields();
    // Saving through the service, a new row's defaults, the photo of the current row.
    void connectRows();
    void showFoto();
    void chooseFoto();
    void cariJnsAgen();

    std::optional<QByteArray> m_foto;   // a change of the row being edited
};

void ShowDataAgen();
// The partner picker: extra SQL after the list statement (may be empty),
// search text or "NewData".
TDataAgen CariAgen(const QString &extraSql, const QString &searchText);
