#pragma once
// Joins the folders that the note window must reach but may not include: the popup menu,
// the Properties dialog, the About box and the desktop shell, through the note's hooks.
// The program runs it before the note loads; the tests' fixture does the same.
void connectSubsystems();
