// QV_UNITY_ID: the name of a namespace of one source file's own, for file-local names that
// another file of its library (or test folder) also uses. Unity batches compile sixteen files
// as one, where the names of the files' unnamed namespaces meet; CMake defines QV_UNITY_ID
// before each file of a batch as a name of that file alone (UNITY_BUILD_UNIQUE_ID,
// cmake/Unity.cmake), and a file compiled alone takes the name below. A file wraps such names
//
//     namespace { namespace QV_UNITY_ID {
//     constexpr Colour kInk = 0x2D6B;
//     }}
//
// and reaches them as QV_UNITY_ID::kInk, or by a `using namespace QV_UNITY_ID;` at the top of
// a function (never outside one: that would reach the next files of the batch).
#pragma once

#ifndef QV_UNITY_ID
#define QV_UNITY_ID qv_file_local
#endif
