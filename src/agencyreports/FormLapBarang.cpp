/*
 * Gives the goods reports form its family and its opening entry point.
 */
#include "agencyreports/FormLapBarang.h"

TfrmLapBarang::TfrmLapBarang(QWidget *parent)
    : TfrmLap(lfBarang, parent)
{
}

void ShowLapBarang()
{
    OpenLapForm(lfBarang, [] { return new TfrmLapBarang(); });
}
