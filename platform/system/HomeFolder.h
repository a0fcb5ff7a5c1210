#pragma once
// The user's home and base folders, which every other folder of the user (settings, the
// store, the state folder, autostart entries) is found from.

// A process started without a usable HOME (unset, empty or not an absolute path; a service,
// `env -i`, a cron job) takes the home of the user database, as a login would set it:
// without one the toolkit takes the root folder "/" for the home. An XDG base folder given
// as a relative path is dropped, as the desktop's base directory rules say, so that its
// default is used: the toolkit took it relative to the folder the note was started in, and
// each folder had a store of its own. Call it first in main.
void settleUserFolders();
