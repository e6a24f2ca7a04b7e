// What a box holds is what it shows: every text box of a window (the list's edit field
// included) takes full-width digits and signs as ASCII and drops invisible format characters
// the moment they are typed or pasted (NormalizeTypedText), keeping the cursor where the user
// left it. Programmatic texts (SetCase, results) are left as they are.
#pragma once

class QWidget;

namespace valdoria::app {

// Installs the filter on every QLineEdit of `window` now, again whenever the window is shown or
// activated, and on any box created later the first time it takes the focus (a box is typed
// into only with the focus).
void FilterTypedText(QWidget& window);

}  // namespace valdoria::app
