#pragma once
// A sound file known to the game: its name, length and format. Loading reads only the file's
// header (a WAV's format and data chunks, an OGG's first and last pages, an MP3's first frame), so
// it is cheap and works headless; a backend that plays sound decodes the file from Path() itself.
#include <memory>
#include <string>
#include <string_view>

namespace host {

class AudioClip {
public:
    AudioClip(std::string name, std::string path, float lengthSeconds, int channels, int frequency);

    // A file under assets/ ("sounds/music.mp3"). Nothing, with an error line, when the file is
    // missing or not a WAV, OGG or MP3 we can read.
    static std::shared_ptr<const AudioClip> Load(std::string_view relativePath);
    // An absolute or working-folder path.
    static std::shared_ptr<const AudioClip> LoadFile(const std::string& path);
    // A clip with no file behind it (tests, silence): it plays for its length and nothing is heard.
    static std::shared_ptr<const AudioClip> Make(std::string name, float lengthSeconds, int channels = 1,
                                                 int frequency = 44100);

    // The file name without folder and extension ("music").
    const std::string& Name() const { return name_; }
    // The full file path; empty for a clip made in memory.
    const std::string& Path() const { return path_; }
    float Length() const { return length_; }  // seconds
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }  // samples per second

private:
    std::string name_;
    std::string path_;
    float length_;
    int channels_;
    int frequency_;
};

}  // namespace host
