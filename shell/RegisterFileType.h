#pragma once
// Makes sure the ".not" file type is associated with this program; the last step of start-up.
void RegisterFileType();
