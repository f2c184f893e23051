#pragma once

#include "agencyreports/LapInput.h"

#include <QFrame>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// One filter panel of a report filter form ("Kota", "Paket Perjalanan",
// "Peserta", "Mitra"): its label, a read-only box with a search button
// and the "Semua ..." box. Picking a record fills the box (its key kept
// beside the text) and unticks "Semua"; ticking "Semua" again empties the
// box.
class TLapFilterWidget : public QFrame
{
    Q_OBJECT
public:
    // Fills id and text with the picked record; false when nothing was
    // picked.
    using Picker = std::function<bool(QVariant &id, QString &text)>;

    // name: "Kota" gives the objects pnlOptKota, edtKota, btnKota and
    // chkOptAllKota.
    TLapFilterWidget(const QString &name, const QString &caption, const QString &semuaText, Picker picker,
                     QWidget *parent = nullptr);

    QLabel *lblCaption;
    QLineEdit *edtFilter;
    QToolButton *btnCari;
    QCheckBox *chkSemua;

    TLapFilter filter() const;
    // "Semua" ticked and the box empty.
    void resetToAll();
    // As if the record had been picked.
    void setPicked(const QVariant &id, const QString &text);
    // Runs the picker (the search button).
    void pick();
    // The search button works only while "Semua" is unticked.
    void setSearchNeedsUntick(bool needs);

private:
    void updateButton();

    Picker m_picker;
    bool m_searchNeedsUntick = false;
};
