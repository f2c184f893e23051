/*
 * Gives the partner reports form its family and its opening entry point.
 */
#include "agencyreports/FormLapAgen.h"

TfrmLapAgen::TfrmLapAgen(QWidget *parent)
    : TfrmLap(lfAgen, parent)
{
}

void ShowLapAgen()
{
    OpenLapForm(lfAgen, [] { return new TfrmLapAgen(); });
}
