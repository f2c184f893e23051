/*
 * Registers four screen openers for each travel document kind, under that kind's action names: the
 * application list, processing, result and processing list screens. The processing and result
 * screens open with a null QVariant.
 */
#include "documents/DocumentScreens.h"

#include "documents/FormDataPermohonan.h"
#include "documents/FormDataUrus.h"
#include "documents/FormTransHasil.h"
#include "documents/FormTransUrus.h"
#include "forms/ScreenRegistry.h"

void RegisterDocumentScreens()
{
    for (const TTravelDocumentKind *kind : TravelDocumentKinds()) {
        RegisterScreen(kind->applicationListAction, [kind] { ShowDataPermohonan(*kind); });
        RegisterScreen(kind->processingAction, [kind] { ShowTransUrus(*kind, QVariant()); });
        RegisterScreen(kind->resultAction, [kind] { ShowTransHasil(*kind, QVariant()); });
        RegisterScreen(kind->processingListAction, [kind] { ShowDataUrus(*kind); });
    }
}
