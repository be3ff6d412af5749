#pragma once

#include <string>

namespace engine {

// Where the app keeps its files, and quitting.
class Application {
 public:
  // The per-app writable folder that survives restarts: --data-dir, else $SCOOTER_DATA_DIR,
  // else $XDG_DATA_HOME/scooter-configurator, else ~/.local/share/scooter-configurator.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);

  // The packaged data folder (the install's content/): --content-dir, else
  // $SCOOTER_CONTENT_DIR, else the content folder the build was configured with.
  static std::string dataPath();
  static void SetDataPath(const std::string& path);
  // The content folder the build was configured with, whatever dataPath() is set to.
  static std::string packagedDataPath();
  // The content the build generates (part models, packaged prefabs, the bundle store):
  // $SCOOTER_GENERATED_CONTENT_DIR, else the build's content folder. Packaged resources are
  // looked up here after the data folder.
  static std::string generatedDataPath();

  // Asks the frame loop to end after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ResetQuit() { quitRequested_ = false; }

  static bool isEditor() { return false; }

  // Keeps the screen from dimming or sleeping (AR); the window applies it each frame.
  static void SetScreenNeverSleeps(bool never) { screenNeverSleeps_ = never; }
  static bool screenNeverSleeps() { return screenNeverSleeps_; }

 private:
  static inline std::string persistent_;
  static inline std::string data_;
  static inline bool quitRequested_ = false;
  static inline bool screenNeverSleeps_ = false;
};

}  // namespace engine
