#pragma once

#include "access/KaryawanService.h"
#include "forms/FormDataDtl.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;

// The employee register ("Data Karyawan"), with a photo and a signature
// per employee. In pick mode it is the employee picker of the whole
// program (CariKaryawan).
class TfrmDataKaryawan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataKaryawan(QWidget *parent = nullptr);

    QLineEdit *edtKode;
    QLineEdit *edtNama;
    QPlainTextEdit *memAlamat;
    QLineEdit *edtTelp;
    QLineEdit *edtTptLahir;
    QDateEdit *dtpTglLahir;
    QComboBox *cboJnsKelamin;
    QComboBox *cboGolDarah;
    QLineEdit *edtAgama;
    QComboBox *cboStatus;
    QLineEdit *edtPekerjaan;
    QCheckBox *chkNonAktif;
    QLabel *imgFoto;
    QLabel *imgTtd;
    QToolButton *btnAmbilFoto;
    QToolButton *btnHapusFoto;
    QToolButton *btnAmbilTtd;
    QToolButton *btnHapusTtd;

    // Asks for a picture file; empty when the user cancels. A file dialog
    // by default (tests answer it themselves).
    std::function<QString()> ChoosePictureFile;

    // Take picture: only while inserting or editing; the chosen file is
    // scaled, encoded as JPEG within 60 KB and shown; it is stored with
    // the row's post.
    void takePicture(EmployeePicture which);
    void loadPictureFile(EmployeePicture which, const QString &path);
    // Remove picture: the box empties and the column becomes null.
    void removePicture(EmployeePicture which);
    // The JPEG bytes the box shows (stored, or chosen while editing).
    QByteArray pictureBytes(EmployeePicture which) const;

protected:
    void focusFirstField() override;

private:
    struct PictureBox
    {
        QLabel *view = nullptr;
        QByteArray shown;
        std::optional<QByteArray> pending;   // chosen while editing, saved by the post
    };

    void buildFields();
    QWidget *buildPictureBox(EmployeePicture which, const QString &caption);
    PictureBox &box(EmployeePicture which);
    const PictureBox &box(EmployeePicture which) const;
    void showPicture(EmployeePicture which, const QByteArray &bytes);
    void datasetStateChanged();
    void showStoredPictures(bool force);
    void requireEditing() const;

    PictureBox m_photo;
    PictureBox m_signature;
    QVariant m_shownId;
};

// The opener of the register (menu index 2, view right).
TfrmDataKaryawan *ShowDataKaryawan();
