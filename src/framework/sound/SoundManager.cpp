/*
 * Plays table entries, each through an audio source on its own child node, and tracks them in two
 * lists: one-shots, which Update clears once they no longer play, and loops, which stay until
 * stopped. Play checks the switch for the sound's type before it creates a node. SetSoundTypeOnOff
 * flips a switch, then stops or starts sounds to match. OnSingletonAwake has to run before Start,
 * because it loads the table and the switches that Start's calls to Play depend on.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>

#include "framework/log/Utilities.h"
#include "framework/save/SaveManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace Larkspur {

namespace {
// A device may report a clip's end a little after its length; look again this much later.
constexpr double kEndCheckAgain = 0.05;

// Does nothing when the source is already gone, so callers can drop the list entry either way.
void DestroySound(const PlayingSound& sound) {
    if (host::AudioSource* source = sound.audioSource.Get()) {
        source->Stop();
        source->GetScene().Destroy(&source->GetNode());
    }
}
}  // namespace

void SoundManager::OnSingletonAwake() {
    if (soundInfos.empty() && !soundTableAsset.empty()) soundInfos = LoadSoundTable(soundTableAsset);
    if (SaveManager* saves = SaveManager::Instance()) saves->Register(this);
    playingAudioSources_.clear();
    loopingAudioSources_.clear();
    // LoadSave leaves the switches alone when it finds no record; both are then set on.
    if (!LoadSave()) {
        isMusicOn_ = true;
        isSoundEffectsOn_ = true;
    }
}

void SoundManager::Start() {
    for (const SoundInfo& info : soundInfos)
        if (info.playAndLoopOnStart) Play(info.id, true, 0);
}

void SoundManager::Update() {
    // The index moves only past entries that stay, since erase shifts the next entry into the
    // current position.
    for (size_t i = 0; i < playingAudioSources_.size();) {
        host::AudioSource* source = playingAudioSources_[i].audioSource.Get();
        // A 2 s clip at 1.5 s asks for a frame 0.5 s from now; at 1.99 s the 0.01 s left is raised
        // to kEndCheckAgain, 0.05 s.
        if (source != nullptr && source->IsPlaying()) {
            // A resting loop wakes when the sound is due to end, to let it go.
            if (!source->loop && source->clip)
                host::FrameRequests::At(
                    host::Time::Now() +
                    std::max(static_cast<double>(source->clip->Length() - source->Time()), kEndCheckAgain));
            ++i;
            continue;
        }
        DestroySound(playingAudioSources_[i]);
        playingAudioSources_.erase(playingAudioSources_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SoundManager::Play(std::string_view id, bool loop, float playDelay) {
    const SoundInfo* info = nullptr;
    // When the table holds an id twice, the first entry wins.
    for (const SoundInfo& candidate : soundInfos) {
        if (candidate.id == id) {
            info = &candidate;
            break;
        }
    }
    if (info == nullptr) {
        host::Log::Error("[SoundManager] There is no Sound Info with the given id: " + std::string(id));
        return;
    }
    // The request is dropped, not kept for later: switching the type back on starts only entries
    // marked playAndLoopOnStart.
    if ((info->type == SoundType::SoundEffect && !isSoundEffectsOn_) ||
        (info->type == SoundType::Music && !isMusicOn_))
        return;

    host::Node* node = GetScene().CreateNode("sound_" + info->id, &GetNode());
    auto* source = node->AddComponent<host::AudioSource>();
    source->clip = info->audioClip;
    source->loop = loop;
    source->SetVolume(info->clipVolume);
    if (playDelay > 0)
        source->PlayDelayed(playDelay);
    else
        source->Play();
    (loop ? loopingAudioSources_ : playingAudioSources_)
        .push_back(PlayingSound{*info, host::Ref<host::AudioSource>(source)});
}

template <class Predicate>
void SoundManager::StopWhere(Predicate matches) {
    for (std::vector<PlayingSound>* list : {&playingAudioSources_, &loopingAudioSources_}) {
        for (size_t i = 0; i < list->size();) {
            // Tests the copy made by Play, so a later change to soundInfos does not alter which
            // sounds match.
            if (!matches((*list)[i].soundInfo)) {
                ++i;
                continue;
            }
            DestroySound((*list)[i]);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SoundManager::Stop(std::string_view id) {
    StopWhere([id](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::Stop(SoundType type) {
    StopWhere([type](const SoundInfo& info) { return info.type == type; });
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    bool& flag = type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_;
    // Without this return, switching on a type that is already on would start a second copy of its
    // loops.
    if (flag == isOn) return;
    flag = isOn;
    // Comes after the flag is set, so a record taken from here on holds the new value.
    SaveManager::RecordChanged();
    if (!isOn) {
        Stop(type);
        return;
    }
    for (const SoundInfo& info : soundInfos)
        if (info.type == type && info.playAndLoopOnStart) Play(info.id, true, 0);
}

// The keys must stay the same as those LoadSave reads.
SaveMap SoundManager::Save() {
    return SaveMap{{"is_music_on", isMusicOn_}, {"is_sound_effects_on", isSoundEffectsOn_}};
}

bool SoundManager::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    if (saves == nullptr) return false;
    host::JsonNode record = saves->LoadSave(*this);
    if (!record.IsValid()) return false;
    isMusicOn_ = record["is_music_on"].AsBool();
    isSoundEffectsOn_ = record["is_sound_effects_on"].AsBool();
    return true;
}

std::string SoundManager::StatusJson() const {
    // A one-shot that has ended stays in its list until the next Update, hence the IsPlaying test.
    // An id playing twice is listed twice.
    SaveList playing;
    for (const std::vector<PlayingSound>* list : {&playingAudioSources_, &loopingAudioSources_})
        for (const PlayingSound& sound : *list)
            if (host::AudioSource* source = sound.audioSource.Get(); source != nullptr && source->IsPlaying())
                playing.emplace_back(sound.soundInfo.id);
    return Utilities::ConvertToJsonString(
        SaveMap{{"music_on", isMusicOn_}, {"effects_on", isSoundEffectsOn_}, {"playing", std::move(playing)}},
        false);
}

}  // namespace Larkspur
