#pragma once

#include "forms/LineModel.h"
#include "registration/PendaftaranInput.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Ahli Waris yang ditunjuk": the heirs of a registration, edited one at a
// time in the fields ("Tambah", "Edit", then post or cancel, "Hapus") over
// a read-only list of name and relationship.
class TPendaftarWarisWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TPendaftarWarisWidget(QWidget *parent = nullptr);

    void setLines(std::vector<TPendaftarWaris> lines);
    std::vector<TPendaftarWaris> lines() const { return m_model->lines(); }
    // Posts an heir being entered (the save takes it); false after a
    // refusal (its message shown).
    bool postPending();
    void setReadOnly(bool readOnly);
    bool modified() const { return m_model->modified(); }

    QLineEdit *edtNama;
    QLineEdit *edtHubungan;
    QDateEdit *dtpTglLahir;
    QLineEdit *edtKeterangan;
    QPushButton *btnTambah;
    QPushButton *btnEdit;
    QPushButton *btnHapus;
    QPushButton *btnPost;
    QPushButton *btnCancel;
    QTableView *grdWaris;

private:
    void startEdit(int row);
    void post();
    void cancel();
    void remove();
    void setEditing(bool editing);

    TLineModel<TPendaftarWaris> *m_model;
    int m_editRow = -2;   // -2 not editing, -1 a new heir, else the row
    bool m_readOnly = false;
};
