# The AI teacher's key obfuscation and its derivation salt (device key, reply-cache keys and the
# statement hashes shared with the backend): build settings too, never code.
set(QALAMIRO_AI_OBFUSCATION_KEY "qalamiro-ai-obfuscate-k25" CACHE STRING "25 ASCII characters obfuscating packaged AI keys")
set(QALAMIRO_AI_KDF_SALT "qalamiro-ai-derivation-salt-30" CACHE STRING "30 ASCII characters keying the AI device key and hashes")
string(LENGTH "${QALAMIRO_AI_OBFUSCATION_KEY}" _ai_key_length)
string(LENGTH "${QALAMIRO_AI_KDF_SALT}" _ai_salt_length)
if(NOT _ai_key_length EQUAL 25 OR NOT _ai_salt_length EQUAL 30)
  message(FATAL_ERROR "QALAMIRO_AI_OBFUSCATION_KEY must be 25 and QALAMIRO_AI_KDF_SALT 30 characters long")
endif()
# Where the AI teacher's providers live, and the site address OpenRouter is told; tests point the
# hosts at a loopback server.
set(QALAMIRO_AI_GEMINI_URL "https://generativelanguage.googleapis.com" CACHE STRING "Base URL of the Gemini API")
set(QALAMIRO_AI_GROQ_URL "https://api.groq.com" CACHE STRING "Base URL of Groq's API")
set(QALAMIRO_AI_CEREBRAS_URL "https://api.cerebras.ai" CACHE STRING "Base URL of Cerebras's API")
set(QALAMIRO_AI_OPENROUTER_URL "https://openrouter.ai" CACHE STRING "Base URL of OpenRouter's API")
set(QALAMIRO_AI_SITE_URL "https://qalamiro.app" CACHE STRING "The app's web site, sent to OpenRouter")
configure_file(${CMAKE_CURRENT_LIST_DIR}/TeacherBuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/TeacherBuildSettings.h @ONLY)
