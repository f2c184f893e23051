/*
 * Gives the manifest reports form its family and its opening entry point.
 */
#include "agencyreports/FormLapManifest.h"

TfrmLapManifest::TfrmLapManifest(QWidget *parent)
    : TfrmLap(lfManifest, parent)
{
}

void ShowLapManifest()
{
    OpenLapForm(lfManifest, [] { return new TfrmLapManifest(); });
}
