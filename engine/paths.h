#pragma once
// Where the client's files live: the user data folder and the content shipped with the game.

#include <QString>

namespace engine {

// The user data folder (created on first use). CORVAN_USER_DATA overrides it (tests).
QString user_data_dir();
// A file in the user data folder; empty (refused) for a name that leads outside it.
QString user_path(const QString& name);
// The folder of shipped content (help/, tls/, assets/, ...). CORVAN_CONTENT_DIR overrides it;
// otherwise the folder beside the program that holds assets/, else the source tree.
QString content_dir();
// A file of the shipped content; empty (refused) for a path that leads outside it.
QString content_path(const QString& relative);

}  // namespace engine
