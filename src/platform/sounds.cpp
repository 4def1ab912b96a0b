#include "sounds.h"

#include <QApplication>

#ifdef TAMRA_HAVE_CANBERRA
#include <canberra.h>
#endif

void PlaySystemSound(TSystemSound sound)
{
#ifdef TAMRA_HAVE_CANBERRA
    static ca_context* context = [] {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        return created;
    }();
    if (context) {
        const char* id = sound == TSystemSound::Error ? "dialog-error" : "dialog-information";
        if (ca_context_play(context, 0, CA_PROP_EVENT_ID, id, nullptr) == CA_SUCCESS)
            return;
    }
#endif
    QApplication::beep();
}
