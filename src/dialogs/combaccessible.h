#pragma once

// Describes the program's custom-painted widgets to assistive technology. Call once, after the
// application object exists and before the first window is shown.
//
// The grid of the number picker is painted cell by cell; to a screen reader it shows one check box per number
// of the pool, named by the number, checked while the number is selected, whose "Toggle" action clicks that
// cell.
void InstallTamraAccessibility();
