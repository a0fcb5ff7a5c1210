#pragma once
// The user's home folder, which every other folder of the user (settings, the store, the
// state folder, autostart entries) is found from.

// A process started without a usable HOME (unset, empty or not an absolute path; a service,
// `env -i`, a cron job) takes the home of the user database, as a login would set it.
// Without that, the toolkit takes the root folder "/" for the home. Call it first in main.
void settleHomeFolder();
