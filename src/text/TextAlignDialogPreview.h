#pragma once

// Lets the text alignment dialog preview its choice with box text, as the
// text figures draw it.
void InstallAlignDialogPreview();
