/* SPDX-License-Identifier: MIT */
// The calling thread's record of its last file operation: what a host reads
// through Orrery_LastError after a save or a load that reported nothing.
// The file services note each failure with the system's error number and the
// path; a whole operation that succeeds clears the record.
#pragma once

#include <string>

namespace orrery::rt {

// Notes that an operation on path failed with the system error err (an errno
// value; 0 is taken as EIO, an input/output error without a reason). The
// reason told is the system's text for err, or reason when one is given.
void NoteFileFailure(const std::string &path, int err, const std::string &reason = std::string());

// Notes that the last file operation succeeded.
void NoteFileSuccess();

// The error number of the last failed operation, or 0; *text (when not NULL)
// gets "PATH: REASON", or "" for 0.
int LastFileError(std::string *text);

// errno now, for the callers above. On Windows the failing call may have set
// only the thread's system error code: it is mapped to its errno value.
int SystemErrno();

// Clears errno (and on Windows the thread's system error code) before a call
// whose failure SystemErrno then reads.
void ClearSystemError();

} // namespace orrery::rt
