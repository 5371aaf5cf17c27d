#include "app/finestre.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_einvoice() {}
