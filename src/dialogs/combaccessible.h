#pragma once

// Describes the program's widgets to assistive technology where Qt's own description falls short. Call
// once, after the application object exists and before the first window is shown.
//
// - The grid of the number picker is painted cell by cell; to a screen reader it shows one check box per
//   number of the pool, named by the number, checked while the number is selected, whose "Toggle" action
//   clicks that cell. Its description says whether it is selected and what its colour means; the cell
//   the keyboard is on holds the focus.
// - A drop-down list is named by its label (or its accessible name), not by its current item, which is
//   its value and leads its description.
// - A plain container leaves out its hidden labels without text.
// - A scroll bar is named by its orientation.
// - A slider with the property SliderScaleProperty reports its position times that scale.
// - A widget with the property RoleProperty has that role (a framed strip is a panel, not a frame,
//   which screen readers take for a window).
// - A progress bar with the property ProgressUnitProperty reads as "1,176 of 10,000 epochs".
// - A checkable button with the property DisclosureProperty set is expanded while checked and collapsed
//   otherwise; it is not a check box to a screen reader.
void InstallTamraAccessibility();

// The property of a slider whose positions stand for other values: position x scale is the value.
inline constexpr char SliderScaleProperty[] = "accessibleScale";
// The property of a checkable button that opens and closes what it heads.
inline constexpr char DisclosureProperty[] = "accessibleDisclosure";
// The property of a progress bar that names what it counts ("epochs"); empty while it counts nothing.
inline constexpr char ProgressUnitProperty[] = "accessibleUnit";
// The property that gives a widget its accessible role (a QAccessible::Role).
inline constexpr char RoleProperty[] = "accessibleRole";
