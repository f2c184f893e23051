/*
 * Builds the shared head boxes of a numbered document form from its options, places them in a form
 * layout and fills them for a new document. The constructor makes only the boxes the options ask
 * for, so addRows and startNew test each optional pointer before use. addRows must follow the
 * constructor, and startNew is run whenever a new document begins.
 */
#include "access/FormDocumentHead.h"

#include "access/KaryawanPicker.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

TDocumentHead::TDocumentHead(QWidget *parent, const TDocumentHeadOptions &options)
    : QObject(parent)
{
    // A zero or negative length leaves edtNomor null, so the form gets no number row.
    if (options.nomorLength > 0) {
        edtNomor = new QLineEdit(parent);
        edtNomor->setObjectName(QStringLiteral("edtNomor"));
        edtNomor->setMaxLength(options.nomorLength);
        SetFieldWidget(edtNomor, options.nomorField);
    }
    tanggal = new TDocumentDateWidget(parent);
    tanggal->setClockSetsDate(options.clockSetsDate);
    if (options.withKaryawan) {
        karyawan = new TKaryawanPicker(parent);
        if (options.karyawanOnButton)
            SetFieldWidget(karyawan->field.button, QStringLiteral("idkaryawan"));
    }
}

void TDocumentHead::addRows(QFormLayout *form, const QString &nomorCaption, const QString &tanggalCaption)
{
    if (edtNomor)
        form->addRow(nomorCaption, edtNomor);
    form->addRow(tanggalCaption, tanggal);
    if (karyawan)
        form->addRow(QStringLiteral("Karyawan"), karyawan->field.row);
}

void TDocumentHead::startNew(const QString &proposedNumber)
{
    tanggal->setServerTime();
    if (karyawan)
        karyawan->setCurrentUser();
    if (edtNomor)
        edtNomor->setText(proposedNumber);
}
