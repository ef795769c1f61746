#pragma once

// The page and the windows name the Windows fonts; where those are missing,
// these stand in: metric twins where one exists, else the closest sans.
// Call once before the first font is used.
void installFontSubstitutions();
