/*
 * Generates a sound effect sample by sample from its parameters. SfxSynth::render builds a Voice,
 * whose constructor maps the normalised values to periods, stage lengths and filter coefficients,
 * and then pulls samples until the voice finishes or the length cap is reached. Within a sample,
 * pitch, duty and envelope are updated once, and the wave, filters and phaser then run in
 * kOversample finer steps that are averaged. The conversion helpers undo the mappings in
 * Voice::reset, so a change to the formulas there must be made in them too.
 */
#include "engine/audio/sfx_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/util/random.hpp"

namespace engine {

namespace {

constexpr int kOversample = 8;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEnvelopeScale = 100000.0;  // samples of an envelope stage at value 1

// Everything the generator keeps between samples. reset(true) starts the effect, reset(false)
// is a repeat, which restarts pitch, duty and arpeggio only.
class Voice {
public:
    explicit Voice(const SfxParams& p) : p_(p), random_(p.seed) { reset(true); }

    bool finished() const { return finished_; }

    // Repeat runs before the arpeggio and slide, so a restarted pitch already takes part in this
    // sample. When the call sets finished_, its return value is not part of the sound.
    float next_sample() {
        if (repeat_limit_ != 0 && ++repeat_time_ >= repeat_limit_) {
            repeat_time_ = 0;
            reset(false);
        }
        if (arp_limit_ != 0 && ++arp_time_ >= arp_limit_) {
            // Clearing the limit makes the jump happen once; a repeat sets it again through
            // reset(false).
            arp_limit_ = 0;
            period_ *= arp_mod_;
        }
        // slide_ is a factor on the period, so above 1 the pitch falls and below 1 it rises.
        slide_ += delta_slide_;
        period_ *= slide_;
        // The longest period is the lowest pitch. With min_frequency at 0 the period is merely
        // held at 100 / 0.001 = 100000 steps and the sound goes on.
        if (period_ > max_period_) {
            period_ = max_period_;
            if (p_.min_frequency > 0.0f) finished_ = true;
        }
        double period = period_;
        if (vib_amp_ > 0.0) {
            vib_phase_ += vib_speed_;
            period = period_ * (1.0 + std::sin(vib_phase_) * vib_amp_);
        }
        // Eight steps make one output sample, so a wave cannot become shorter than that.
        period = std::max(period, 8.0);

        duty_ = std::clamp(duty_ + duty_slide_, 0.0, 0.5);

        // A default effect skips its empty attack, holds for 9000 samples and decays over 16001,
        // because the decay is entered at time 0 and runs through 16000.
        if (++env_time_ > env_length_[env_stage_]) {
            env_time_ = 0;
            do {
                ++env_stage_;
            } while (env_stage_ < 3 && env_length_[env_stage_] == 0);
            if (env_stage_ >= 3) {
                finished_ = true;
                return 0.0f;
            }
        }
        const double t = env_length_[env_stage_] > 0 ? double(env_time_) / env_length_[env_stage_] : 1.0;
        double env = 1.0;
        // Attack climbs from 0 to 1 and decay falls back to 0. The hold starts at 1 + 2 * punch
        // and sinks to 1, so a punch of 0.5 starts at twice the level.
        if (env_stage_ == 0) env = t;
        else if (env_stage_ == 1) env = 1.0 + (1.0 - t) * 2.0 * p_.punch;
        else env = 1.0 - t;

        phaser_pos_ += phaser_delta_;
        const int phaser_tap = std::min(std::abs(static_cast<int>(phaser_pos_)), 1023);

        // The lower bound also gives an upward sweep something to multiply when the cutoff starts
        // at 0.
        if (hp_delta_ != 0.0) hp_coeff_ = std::clamp(hp_coeff_ * hp_delta_, 0.00001, 0.1);

        double sum = 0.0;
        for (int i = 0; i < kOversample; ++i) {
            phase_ += 1.0;
            if (phase_ >= period) {
                // Keeping the remainder instead of going back to 0 preserves the pitch when the
                // period is not a whole number of steps.
                phase_ = std::fmod(phase_, period);
                // The 32 noise values are spread over one period and then redrawn, so the period
                // sets how coarse the noise sounds.
                if (p_.wave == SfxWave::Noise) refill_noise();
            }
            const double fp = phase_ / period;
            double s = 0.0;
            switch (p_.wave) {
                case SfxWave::Square: s = fp < duty_ ? 0.5 : -0.5; break;
                case SfxWave::Saw: s = 1.0 - fp * 2.0; break;
                case SfxWave::Sine: s = std::sin(fp * 2.0 * kPi); break;
                case SfxWave::Noise: s = noise_[static_cast<std::size_t>(fp * 32.0) & 31]; break;
            }
            // Resonant low-pass, then a one-pole high-pass.
            const double before = lp_pos_;
            lp_coeff_ = std::clamp(lp_coeff_ * lp_delta_, 0.0, 0.1);
            if (p_.lpf_cutoff != 1.0f) {
                lp_vel_ += (s - lp_pos_) * lp_coeff_;
                lp_vel_ -= lp_vel_ * lp_damp_;
            } else {
                lp_pos_ = s;
                lp_vel_ = 0.0;
            }
            lp_pos_ += lp_vel_;
            hp_pos_ += lp_pos_ - before;
            hp_pos_ -= hp_pos_ * hp_coeff_;
            s = hp_pos_;

            // The sample is stored before the tap is read, because a tap of 0 reads this very
            // entry. Adding 1024 keeps the index from going negative.
            phaser_[phaser_index_ & 1023] = static_cast<float>(s);
            s += phaser_[(phaser_index_ - phaser_tap + 1024) & 1023];
            ++phaser_index_;

            sum += s * env;
        }
        // The phaser path always adds its tap, so a plain wave comes out at twice its level.
        return static_cast<float>(sum / kOversample * p_.volume);
    }

private:
    void reset(bool restart) {
        // Squaring gives finer control at low values, and 0.001 avoids a division by zero. A
        // frequency of 0.3 gives 100 / 0.091, about 1099 steps.
        period_ = 100.0 / (double(p_.frequency) * p_.frequency + 0.001);
        max_period_ = 100.0 / (double(p_.min_frequency) * p_.min_frequency + 0.001);
        // The cube keeps the sign: a slide of 0.5 gives 0.99875, a period that shrinks with each
        // sample.
        slide_ = 1.0 - std::pow(double(p_.slide), 3.0) * 0.01;
        delta_slide_ = -std::pow(double(p_.delta_slide), 3.0) * 0.000001;
        duty_ = 0.5 - p_.duty * 0.5;
        duty_slide_ = -p_.duty_sweep * 0.00005;
        // A positive arpeggio shortens the period and a negative one stretches it: 0.5 gives 0.775
        // and -0.5 gives 3.5.
        arp_mod_ = p_.arpeggio >= 0.0f ? 1.0 - double(p_.arpeggio) * p_.arpeggio * 0.9
                                       : 1.0 + double(p_.arpeggio) * p_.arpeggio * 10.0;
        arp_time_ = 0;
        // A speed of 0.5 puts the jump after 5032 samples. A speed of 1 would still give 32, so
        // the next line turns it off explicitly.
        arp_limit_ = static_cast<long>(std::pow(1.0 - p_.arpeggio_speed, 2.0) * 20000 + 32);
        if (p_.arpeggio_speed >= 1.0f) arp_limit_ = 0;
        if (!restart) return;

        phase_ = 0.0;
        lp_pos_ = lp_vel_ = hp_pos_ = 0.0;
        lp_coeff_ = std::pow(double(p_.lpf_cutoff), 3.0) * 0.1;
        lp_delta_ = 1.0 + p_.lpf_sweep * 0.0001;
        // Needs lp_coeff_ from above. More resonance means less damping, so the filter rings
        // longer.
        lp_damp_ = std::min(5.0 / (1.0 + std::pow(double(p_.lpf_resonance), 2.0) * 20.0) * (0.01 + lp_coeff_), 0.8);
        hp_coeff_ = std::pow(double(p_.hpf_cutoff), 2.0) * 0.1;
        hp_delta_ = 1.0 + p_.hpf_sweep * 0.0003;
        vib_phase_ = 0.0;
        vib_speed_ = std::pow(double(p_.vibrato_speed), 2.0) * 0.01;
        vib_amp_ = p_.vibrato_depth * 0.5;
        env_length_ = {static_cast<long>(double(p_.attack) * p_.attack * kEnvelopeScale),
                       static_cast<long>(double(p_.sustain) * p_.sustain * kEnvelopeScale),
                       static_cast<long>(double(p_.decay) * p_.decay * kEnvelopeScale)};
        env_stage_ = 0;
        env_time_ = 0;
        while (env_stage_ < 3 && env_length_[env_stage_] == 0) ++env_stage_;
        // With all three stages empty the voice is finished before its first sample, and render
        // returns an empty buffer.
        if (env_stage_ >= 3) finished_ = true;
        // Squaring loses the sign, so it is put back afterwards.
        phaser_pos_ = std::pow(double(p_.phaser_offset), 2.0) * 1020.0 * (p_.phaser_offset < 0 ? -1 : 1);
        phaser_delta_ = std::pow(double(p_.phaser_sweep), 2.0) * (p_.phaser_sweep < 0 ? -1 : 1);
        phaser_.fill(0.0f);
        phaser_index_ = 0;
        refill_noise();
        repeat_time_ = 0;
        repeat_limit_ = static_cast<long>(std::pow(1.0 - p_.repeat_speed, 2.0) * 20000 + 32);
        // A speed of 0 would otherwise repeat every 20032 samples.
        if (p_.repeat_speed == 0.0f) repeat_limit_ = 0;
    }

    void refill_noise() {
        for (float& n : noise_) n = static_cast<float>(random_.randf() * 2.0 - 1.0);
    }

    SfxParams p_;
    Random random_;
    bool finished_ = false;

    double period_ = 0, max_period_ = 0, slide_ = 0, delta_slide_ = 0;
    double duty_ = 0, duty_slide_ = 0;
    double arp_mod_ = 1;
    long arp_time_ = 0, arp_limit_ = 0;
    double phase_ = 0;
    double lp_pos_ = 0, lp_vel_ = 0, lp_coeff_ = 0, lp_delta_ = 1, lp_damp_ = 0;
    double hp_pos_ = 0, hp_coeff_ = 0, hp_delta_ = 1;
    double vib_phase_ = 0, vib_speed_ = 0, vib_amp_ = 0;
    std::array<long, 3> env_length_{};
    int env_stage_ = 0;
    long env_time_ = 0;
    double phaser_pos_ = 0, phaser_delta_ = 0;
    std::array<float, 1024> phaser_{};
    int phaser_index_ = 0;
    std::array<float, 32> noise_{};
    long repeat_time_ = 0, repeat_limit_ = 0;
};

}  // namespace

// The check after next_sample drops the sample on which the voice ended. Clamping is needed
// because punch and the phaser sum can push the level past 1.
SampleBuffer SfxSynth::render(const SfxParams& params) {
    SampleBuffer out;
    out.sample_rate = kSampleRate;
    Voice voice(params);
    const auto max_samples = static_cast<std::size_t>(kMaxSeconds * kSampleRate);
    while (!voice.finished() && out.samples.size() < max_samples) {
        const float s = voice.next_sample();
        if (voice.finished()) break;
        out.samples.push_back(std::clamp(s, -1.0f, 1.0f));
    }
    return out;
}

// Solves the period formula for the frequency value. Pitches below the one that value 0 gives
// would need a negative square, so they return 0.
float SfxSynth::frequency_for_hz(double hz) {
    // period in generator steps = 100 / (f^2 + 0.001), and there are 8 steps per sample.
    const double f2 = hz * 100.0 / (double(kOversample) * kSampleRate) - 0.001;
    return static_cast<float>(std::sqrt(std::max(f2, 0.0)));
}

double SfxSynth::hz_for_frequency(float frequency) {
    const double period = 100.0 / (double(frequency) * frequency + 0.001);
    return double(kOversample) * kSampleRate / period;
}

// A stage lasts value² * kEnvelopeScale samples, hence the square root. Negative times count as 0,
// and stages longer than kEnvelopeScale samples give a value above 1.
float SfxSynth::envelope_for_seconds(double seconds) {
    return static_cast<float>(std::sqrt(std::max(seconds, 0.0) * kSampleRate / kEnvelopeScale));
}

SfxLoadResult load_sfx(const std::string& path) {
    SfxParseResult parsed = load_sfx_params(path);
    SfxLoadResult result;
    // Warnings are moved first so that they reach the caller on failure too.
    result.warnings = std::move(parsed.warnings);
    if (!parsed.params) {
        result.error = std::move(parsed.error);
        return result;
    }
    result.sound = SfxSynth::render(*parsed.params);
    if (result.sound->samples.empty()) {
        result.error = path + ": the parameters make no sound (all envelope stages are 0)";
        result.sound.reset();
    }
    return result;
}

}  // namespace engine
