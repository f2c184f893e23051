#pragma once

#include <QObject>
#include <QString>

class QFormLayout;
class QLineEdit;
class QWidget;
class TDocumentDateWidget;
class TKaryawanPicker;

struct TDocumentHeadOptions
{
    int nomorLength = 0;                        // 0: the document has no number box
    QString nomorField = QStringLiteral("nomor");
    bool clockSetsDate = false;                 // the clock button sets the date as well
    bool withKaryawan = true;
    bool karyawanOnButton = false;              // a refusal of "idkaryawan" focuses the search button
};

// The head of a numbered document form: "Nomor" (the proposed number, which
// the user may change), "Tanggal" with "Jam" and the clock button, and
// "Karyawan" (the employee picker). The boxes are made in that order, so
// the tab order follows it; the form places them with addRows.
//
//   head = new TDocumentHead(group, {.nomorLength = 25, .clockSetsDate = true});
//   head->addRows(form);                       // "Nomor", "Tanggal", "Karyawan"
//   ...
//   head->startNew(m_nomorUsulan);             // in _OnClearForm
class TDocumentHead : public QObject
{
public:
    TDocumentHead(QWidget *parent, const TDocumentHeadOptions &options);

    QLineEdit *edtNomor = nullptr;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan = nullptr;

    // The rows of the boxes the head has, in their order.
    void addRows(QFormLayout *form, const QString &nomorCaption = QStringLiteral("Nomor"),
                 const QString &tanggalCaption = QStringLiteral("Tanggal"));
    // A new document: the proposed number, the server's time and the
    // logged-in user's employee.
    void startNew(const QString &proposedNumber = QString());
};
