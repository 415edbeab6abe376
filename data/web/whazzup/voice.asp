127.0.0.1:kelm-voice-1:Amsterdam
127.0.0.1:kelm-voice-2:Rotterdam
127.0.0.1:kelm-voice-3:Europe
